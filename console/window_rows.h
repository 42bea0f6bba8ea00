// The game's 80-column rows shown in a window of another width. In a window of
// 80 columns or more a row is shown exactly as the screen laid it out. In a
// narrower one the rows of a paragraph of prose (console/reflow.h) are joined and
// broken again at the window's width, so that no row ends while the next word
// would fit; a row laid out by columns (a column or zone move after text, a
// frame, a table) is cut at the window's edge; a row that a column move indents
// (the title's centred lines) moves left by half the columns the window lacks,
// so that it stays centred.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/reflow.h"

namespace cunicolaria {

class WindowRows {
 public:
  // With `escapes` a column move from a row's start in a wide window is the
  // terminal's own ("\x1b[<n>G"); any other move is blanks.
  explicit WindowRows(bool escapes) : escapes_(escapes) {}

  // Text of the current row (no line end), as the screen laid it out.
  void text(std::string_view utf8);
  // The screen's move from 1-based column `from` to column `to` of the current row.
  void move(int from, int to);
  // The game keeps the current row a line of its own.
  void keep_apart() { reflow_.keep_apart(); }
  // Whether something is waiting to be shown.
  bool holding() const { return !items_.empty() || reflow_.holding(); }

  // The current row is over: the screen rows that can be shown now in a window
  // `width` columns wide, each to be ended by a line end; none while a paragraph
  // waits for its next row. When part of the row was shown by show_open, the
  // first of them goes on after that part.
  std::vector<std::string> end_row(int width);
  // Everything that waits, to be shown now: every screen row but the last is
  // complete (to be ended by a line end), the last stays open (it is empty when
  // no row is open), and what is written next goes on after it.
  std::vector<std::string> show_open(int width);
  // The screen was cleared: nothing waits and no row is open.
  void clear();

 private:
  struct Item {
    bool is_move = false;
    int from = 0, to = 0;  // of a move, 1-based
    std::string text;      // of a text
  };

  // Each of these lays the waiting items out and sets last_column_.
  std::vector<std::string> lay_out(int width);
  std::vector<std::string> verbatim(int start);
  std::vector<std::string> prose(int width, int start, std::string_view text);
  std::vector<std::string> centred(int width, int indent, std::string_view text);
  std::vector<std::string> cut(int width, int lead);
  // The rows of the paragraphs that Reflow gives.
  static void add_rows(std::vector<std::string>& rows, const std::vector<Paragraph>& paragraphs,
                       int width);

  bool escapes_;
  Reflow reflow_;  // the rows ended, as paragraphs
  std::vector<Item> items_;
  // A part of the current row is on the screen, and the cursor stands at this
  // 0-based column after it; -1 when no row is open.
  int open_column_ = -1;
  int last_column_ = 0;  // where the last screen row laid out leaves the cursor
};

}  // namespace cunicolaria
