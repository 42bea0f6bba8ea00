// The game's 80-column rows read as paragraphs: for a screen narrower than the
// game's, which joins the rows of a paragraph and breaks them again at its own
// width, and for a back-end that shows text as paragraphs of its own (the page,
// the IF tools' JSON). At 80 columns a paragraph's rows are exactly the rows the
// game wrote, so a wide screen shows what it always showed.
//
// A back-end feeds Reflow what Screen gives it (text, column moves, line ends,
// the lines the game keeps apart, a cleared screen) and takes the paragraphs out;
// lay_out() gives the rows of one paragraph at any width.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cunicolaria {

// One row as the game wrote it.
struct WrittenRow {
  std::string text;         // as the plain edition shows it: a column move as blanks
  int indent = -1;          // where a move before any text put the text (0-based), or -1
  bool zoned = false;       // a column or zone move came after text: columns of a table
  bool kept_apart = false;  // the game keeps it a line of its own (Screen::end_own_line)
};

enum class ParagraphKind {
  blank,     // an empty row (or blanks alone)
  prose,     // rows of prose, joined by the paragraph rule
  line,      // one row of words that is never joined: broken between words when too long
  centred,   // one row of prose that the game centred with a column move (the title's)
  laid_out,  // one row laid out by columns (a table's, the title's frame): cut, never broken
};

struct Paragraph {
  ParagraphKind kind = ParagraphKind::blank;
  // The rows as the game wrote them, column moves as blanks: what an 80-column
  // screen shows, byte for byte.
  std::vector<std::string> rows;
  // prose: the rows joined by one blank; centred: the row without its indent;
  // otherwise the row as written.
  std::string text;
  int indent = -1;  // centred and laid out: as in WrittenRow
};

// What kind of paragraph a row opens, and whether `row` goes on in the paragraph
// that `before` belongs to: the paragraph rule (see reflow.cpp).
ParagraphKind kind_of(const WrittenRow& row);
bool continues_paragraph(const WrittenRow& before, const WrittenRow& row);

// Text broken into rows of at most `width` columns, greedily: each word goes on
// the row where it fits whole with the blanks before it, else on the next row,
// where those blanks are dropped; a word wider than the row is broken at the
// edge. The first row begins at column `start` (0-based). Blanks at the end are
// kept as far as the edge.
struct WrappedRows {
  std::vector<std::string> rows;
  int end_column = 0;  // where the last row leaves the cursor
};
WrappedRows wrap(std::string_view text, int width, int start = 0);

// The rows a paragraph takes on a screen `width` columns wide, without line ends.
// From 80 columns on: the rows as written. Narrower: prose and lines wrapped,
// centred rows broken and each piece centred where the game centred it (moved
// left by half of what the screen lacks), laid-out rows cut at the edge (a frame
// or a rule moved left as the centred rows are, as far as it fits whole).
std::vector<std::string> lay_out(const Paragraph& paragraph, int width);

// Rows in, paragraphs out.
class Reflow {
 public:
  // Text of the current row (no line end).
  void text(std::string_view utf8);
  // The screen's move from 1-based column `from` to column `to` of the current row.
  void move(int from, int to);
  // The game keeps the current row a line of its own.
  void keep_apart();
  // The current row is over. Returns the kind of paragraph it belongs to, and
  // whether it goes on in the paragraph of the row before (then a back-end that
  // writes rows as they come joins it to that one).
  struct Ended {
    ParagraphKind kind = ParagraphKind::blank;
    bool continued = false;
  };
  Ended end_row();
  // The screen was cleared: the paragraph in progress is complete, and the row
  // not yet ended is dropped (a back-end has shown it already).
  void clear();

  // The paragraphs that no later row can continue, oldest first; taken out.
  std::vector<Paragraph> take_complete();
  // Every paragraph of the rows ended so far, the one that a later row could still
  // continue included (the game is about to wait: show everything); taken out.
  // A row ended after this starts a paragraph of its own.
  std::vector<Paragraph> take_all();
  // Whether any ended row waits to be taken.
  bool holding() const { return !complete_.empty() || growing_.has_value(); }

  // The row begun and not yet ended (a prompt, a question), as written so far.
  const WrittenRow& open_row() const { return row_; }

 private:
  WrittenRow row_;
  std::vector<Paragraph> complete_;
  std::optional<Paragraph> growing_;  // prose that the next row may continue
  WrittenRow last_;                   // the last row of growing_
};

}  // namespace cunicolaria
