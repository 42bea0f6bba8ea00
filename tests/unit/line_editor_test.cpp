/*
 * Drives a line editor with scripted key presses and checks both the line it returns and the
 * screen it leaves. Bytes go from a list of presses through the key reader into the editor, whose
 * output a small terminal model turns back into rows of cells. The terminal model and the editor
 * outlive a single reading, so recalled lines and earlier rows carry over, while the keys are new
 * for each one. The later tests skip the editor and check how raw bytes become keys and what text
 * a key stands for.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/utf8.h"

namespace cunicolaria {
namespace {

using Presses = std::vector<std::string>;

// Key presses typed one after another; the keyboard is gone after the last.
class ScriptedKeys : public KeyBytes {
 public:
  explicit ScriptedKeys(Presses presses) : presses_(std::move(presses)) {}

  // Moves on to the next press only when a byte is asked for here, skipping finished and empty
  // presses. Moving this late leaves at_ on the press just read, which unread_byte needs.
  int next_byte() override {
    while (at_ < presses_.size() && pos_ >= presses_[at_].size()) {
      ++at_;
      pos_ = 0;
    }
    return next_byte_of_same_press();
  }
  // Returns -1 at the end of a press without moving on, which is how a lone Esc is told from a
  // sequence: with {"\x1b", "[A"} the byte after Esc is -1, and '[' comes from the following
  // next_byte.
  int next_byte_of_same_press() override {
    if (at_ >= presses_.size() || pos_ >= presses_[at_].size()) return -1;
    // Without the cast a byte such as 0xFF could come out as -1, the value that means no more
    // bytes.
    return static_cast<unsigned char>(presses_[at_][pos_++]);
  }
  // Valid only straight after a read that gave a byte. pos_ is unsigned, so stepping back from 0
  // would wrap round.
  void unread_byte() override { --pos_; }

 private:
  Presses presses_;
  std::size_t at_ = 0;
  std::size_t pos_ = 0;
};

// A terminal of `width` columns that does what the editor's bytes ask: text with
// wrapping (a full row wraps before the next character), '\n', "\x1b[<n>A",
// "\x1b[<n>G" and "\x1b[J".
class ScreenModel : public EditorScreen {
 public:
  explicit ScreenModel(int width) : width_(width) {}

  void put(std::string_view bytes) override {
    for (std::size_t pos = 0; pos < bytes.size();) {
      if (bytes[pos] == '\n') {
        // A line feed goes down and keeps the column, so a new prompt has to send "\x1b[1G" as
        // well to start at the left.
        ++row_;
        ++pos;
      } else if (bytes[pos] == '\x1b') {
        pos = control(bytes, pos);
      } else {
        place(utf8::decode(bytes, pos));
      }
    }
  }
  void show() override {}

  // The rows from the first one on, without trailing blanks or empty last rows.
  std::vector<std::string> rows() const {
    std::vector<std::string> shown;
    for (const auto& cells : cells_) {
      std::string row;
      for (const std::string& cell : cells) row += cell;
      // On a row of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole row
      // is erased. Expected rows therefore never end in a blank: the line "vai a " shows as "> vai
      // a".
      row.erase(row.find_last_not_of(' ') + 1);
      shown.push_back(row);
    }
    while (!shown.empty() && shown.back().empty()) shown.pop_back();
    return shown;
  }

 private:
  // Makes rows as they are first touched, each filled with single blanks. The reference holds only
  // until a later call adds a row, so callers fetch it anew each time.
  std::vector<std::string>& row(int r) {
    while (static_cast<int>(cells_.size()) <= r) {
      cells_.emplace_back(static_cast<std::size_t>(width_), " ");
    }
    return cells_[static_cast<std::size_t>(r)];
  }

  void place(char32_t c) {
    std::string text;
    utf8::append(text, c);
    const int cells = cell_width(c);
    ASSERT_GE(cells, 0) << "a control character on the screen";
    // After a wide character col_ - 1 is its empty second cell, and the mark still comes out right
    // because rows() joins the cells in order. On a full row the mark goes to the last cell and
    // does not wrap.
    if (cells == 0) {  // a combining mark joins the character before it
      row(row_)[static_cast<std::size_t>(col_ - 1)] += text;
      return;
    }
    // On a width of 10, a two-cell character at column 9 would need 11 cells, so it moves down
    // whole and leaves the last cell as it was. A one-cell character wraps only from column 10.
    if (col_ + cells > width_) {
      ++row_;
      col_ = 0;
    }
    row(row_)[static_cast<std::size_t>(col_)] = text;
    // The second half holds an empty string, not a blank, so that joining the cells gives the
    // character once with no gap after it.
    if (cells == 2) row(row_)[static_cast<std::size_t>(col_) + 1] = "";
    col_ += cells;
  }

  // Carries out one escape sequence starting at pos and returns the position after its final byte.
  // For a sequence cut short that lies past the end of bytes, which simply ends the loop in put().
  std::size_t control(std::string_view bytes, std::size_t pos) {
    std::size_t end = pos + 2;
    int count = 0;
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') {
      count = count * 10 + (bytes[end++] - '0');
    }
    const char final_byte = end < bytes.size() ? bytes[end] : '?';
    EXPECT_EQ(bytes[pos + 1], '[');
    if (final_byte == 'A') {
      row_ = std::max(row_ - count, 0);
      // Going up from a full row gives up the wrap still to come: column 10 of 10 becomes 9, the
      // last real cell.
      col_ = std::min(col_, width_ - 1);
    } else if (final_byte == 'G') {
      // Columns in the sequence count from 1, those of the model from 0.
      col_ = count - 1;
    } else if (final_byte == 'J') {
      // With the cursor past the last cell the loop below would clear nothing, so an erase from
      // there counts as a failure.
      EXPECT_LT(col_, width_) << "erasing from a full row's end";
      for (int c = col_; c < width_; ++c) row(row_)[static_cast<std::size_t>(c)] = " ";
      // The rows below the cursor go altogether. The loop has already made the current row, so
      // this only cuts.
      cells_.resize(static_cast<std::size_t>(row_) + 1);
    } else {
      ADD_FAILURE() << "unexpected sequence " << bytes.substr(pos, end + 1 - pos);
    }
    return end + 1;
  }

  int width_;
  int row_ = 0;
  int col_ = 0;  // equal to width_: the row is full, the next character wraps
  std::vector<std::vector<std::string>> cells_;
};

// Lines read after a prompt, each on a row of its own.
struct Typing {
  explicit Typing(int width = 20, std::string prompt = "> ")
      : screen(width), width(width), prompt(std::move(prompt)) {}
  // Types one line and returns what the editor made of it. Presses left over after the line ends
  // are dropped with their ScriptedKeys, while the editor keeps the lines it has read for later
  // recall.
  std::optional<std::string> read(Presses presses, std::size_t max_chars = 255) {
    screen.put(lines++ == 0 ? prompt : "\n\x1b[1G" + prompt);
    ScriptedKeys keys(std::move(presses));
    return editor.read_line(keys, max_chars, width, static_cast<int>(utf8::length(prompt)));
  }

  ScreenModel screen;
  // Built on screen, so screen must stay declared before it.
  LineEditor editor{screen, cell_width};
  int width;
  std::string prompt;
  int lines = 0;
};

struct EditCase {
  const char* name;
  Presses presses;
  std::optional<std::string> line;  // what the reading gives
  // Compared with ScreenModel::rows(), hence without trailing blanks: an empty line after "> " is
  // written ">".
  std::vector<std::string> rows;    // the screen as it is left
  int width = 20;
  std::string prompt = "> ";
};

TEST(LineEditorTest, EditingKeys) {
  // In the filled row case the prompt and "abcdefgh" take all 10 cells and "ij" starts the second
  // row. Three deletions take j, i and h, so X gets the last cell of the first row and Y wraps. In
  // the wide character case the character goes to the second row, and once it is deleted h must
  // land back in the first row's last cell.
  const EditCase cases[] = {
      {"typed keys", {"prendi", "\r"}, "prendi", {"> prendi"}},
      {"LF ends the line too", {"ab\n"}, "ab", {"> ab"}},
      {"DEL and BS", {"abcd", "\x7f", "\b", "\r"}, "ab", {"> ab"}},
      {"the left arrow", {"abc", "\x1b[D", "\x1bOD", "\r"}, "a", {"> a"}},
      {"Esc", {"abc", "\x1b", "d", "\r"}, "d", {"> d"}},
      {"Esc and a key in one press",
       {"abc",
        "\x1b"
        "d",
        "\r"},
       "d",
       {"> d"}},
      {"Ctrl-U", {"abc", "\x15", "d", "\r"}, "d", {"> d"}},
      {"Ctrl-W, blanks before the word too", {"vai a nord  ", "\x17", "\r"}, "vai a ", {"> vai a"}},
      {"Ctrl-W twice", {"vai a nord", "\x17", "\x17", "\r"}, "vai ", {"> vai"}},
      {"other keys do nothing",
       {"a", "\x1b[C", "\x1b[1;5C", "\x1b[200~", "\x01", "\t", "\xC2\x85", "b", "\r"},
       "ab",
       {"> ab"}},
      {"accented letters", {"caff\xC3\xA8", "\r"}, "caff\xC3\xA8", {"> caff\xC3\xA8"}},
      {"invalid UTF-8: one U+FFFD for each broken sequence",
       {"a\xE8", "b", "\xE0\x80", "\xFF", "\r"},
       "a\uFFFDb\uFFFD\uFFFD\uFFFD",
       {"> a\uFFFDb\uFFFD\uFFFD\uFFFD"}},
      {"invisible formatting is refused", {"a\u200B\uFEFFb", "\r"}, "ab", {"> ab"}},
      {"Backspace takes a combining mark with its letter's redraw",
       {"e\xCC\x81", "\x7f", "\r"},
       "e",
       {"> e"}},
      {"Ctrl-D on a line that is not empty", {"ab", "\x04", "c", "\r"}, "abc", {"> abc"}},
      {"Ctrl-D on an empty line", {"ab", "\x15", "\x04", "x"}, std::nullopt, {">"}},
      {"the keyboard is gone", {"ab"}, std::nullopt, {"> ab"}},
      // The prompt leaves 8 cells on a row of 10.
      {"a row filled, then deleted back across its end",
       {"abcdefgh", "ij", "\x7f", "\x7f", "\x7f", "XY", "\r"},
       "abcdefgXY",
       {"> abcdefgX", "Y"},
       10},
      {"Esc on three rows", {"abcdefghijklmnopqrstuvwxyz", "\x1b", "ok", "\r"}, "ok", {"> ok"}, 10},
      {"Ctrl-W across a row's start",
       {"abcdefg hijkl", "\x17", "\r"},
       "abcdefg ",
       {"> abcdefg"},
       10},
      {"a wide character that does not fit the row's last cell",
       {"abcdefg", "\xE6\xBC\xA2", "\x7f", "h", "\r"},
       "abcdefgh",
       {"> abcdefgh"},
       10},
      {"a prompt that fills its row",
       {"ab", "\x1b", "c", "\r"},
       "c",
       {"0123456789", "c"},
       10,
       "0123456789"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Typing typing(c.width, c.prompt);
    EXPECT_EQ(typing.read(c.presses), c.line);
    EXPECT_EQ(typing.screen.rows(), c.rows);
  }
}

TEST(LineEditorTest, LineHoldsAtMostMaxChars) {
  Typing typing(80);
  const std::string full(255, 'a');
  EXPECT_EQ(typing.read({std::string(300, 'a'), "\r"}), full);
  // Further keys wait until the line is shortened.
  Typing again(80);
  // At 255 characters the b is dropped, DEL leaves 254 and c fills the last place again.
  EXPECT_EQ(again.read({full, "b", "\x7f", "c", "\r"}), std::string(254, 'a') + "c");
  Typing short_line;
  EXPECT_EQ(short_line.read({"abcdef", "\r"}, 4), "abcd");
  EXPECT_EQ(short_line.screen.rows(), std::vector<std::string>{"> abcd"});
}

// The earlier lines typed, then `presses`; what the reading gives.
struct RecallCase {
  const char* name;
  Presses earlier;
  Presses presses;
  std::string line;
};

TEST(LineEditorTest, UpAndDownKeepTheDraft) {
  const std::string up = "\x1b[A", down = "\x1b[B";
  // In the draft case two Ups go to "due" and "uno", two Downs return to "due" and "bozza", and
  // the third Down changes nothing, so "!" is added to the draft.
  const RecallCase cases[] = {
      {"Up: the last line", {"uno", "due"}, {"bozza", up, "\r"}, "due"},
      {"Up past the oldest stays there", {"uno", "due"}, {up, up, up, "\r"}, "uno"},
      {"Down past the newest brings the draft back",
       {"uno", "due"},
       {"bozza", up, up, down, down, down, "!", "\r"},
       "bozza!"},
      {"a recalled line is edited like a typed one",
       {"prendi libro"},
       {up, "\x17", "\r"},
       "prendi "},
      {"empty lines and repeats are not kept", {"uno", "due", "due", ""}, {up, up, "\r"}, "uno"},
      {"no lines yet", {}, {up, down, "x", "\r"}, "x"},
  };
  for (const RecallCase& c : cases) {
    SCOPED_TRACE(c.name);
    Typing typing;
    for (const std::string& line : c.earlier) typing.read({line, "\r"});
    EXPECT_EQ(typing.read(c.presses), c.line);
    std::string shown = "> " + c.line;
    // rows() cuts trailing blanks, so the expected row must lose them too: "prendi " is looked for
    // as "> prendi".
    shown.erase(shown.find_last_not_of(' ') + 1);
    // Only the last row is compared, because the earlier lines still stand above it.
    EXPECT_EQ(typing.screen.rows().back(), shown);
  }
}

TEST(LineEditorTest, HistoryKeepsTheLast100Lines) {
  Typing typing;
  // Types 101 lines, "riga 0" to "riga 100", one more than are kept. The 101 Ups then stop at
  // "riga 1", which shows that "riga 0" was let go.
  for (int i = 0; i <= 100; ++i) typing.read({"riga " + std::to_string(i), "\r"});
  Presses ups(101, "\x1b[A");
  ups.push_back("\r");
  EXPECT_EQ(typing.read(ups), "riga 1");
}

// What a key reads as, for the table: characters as they are, others by name.
std::string keys_read(Presses presses) {
  ScriptedKeys bytes(std::move(presses));
  std::string shown;
  // Indexed by the number of Key::Kind, so the names must follow the order of that enum.
  // Characters and the closed kind never get as far as this table.
  static const char* const kNames[] = {
      "",       "<enter>",       "<erase>", "<erase_word>", "<erase_line>", "<up>",
      "<down>", "<end_of_file>", "",        "<other>"};
  for (Key key = next_key(bytes); key.kind != Key::Kind::closed; key = next_key(bytes)) {
    if (key.kind == Key::Kind::character) {
      shown += *key_text(key);
    } else {
      shown += kNames[static_cast<int>(key.kind)];
    }
  }
  return shown;
}

TEST(LineEditorTest, KeysFromTerminalBytes) {
  const struct {
    Presses presses;
    std::string keys;
  } cases[] = {
      {{"\x1b[A\x1b[B\x1b[D\x1bOA"}, "<up><down><erase><up>"},
      {{"\x1b"}, "<erase_line>"},
      {{"\x1bx"}, "<erase_line>x"},
      {{"\x1b", "[A"}, "<erase_line>[A"},  // Esc, then two keys of their own
      {{"\x1b[1;5C\x1b[200~\x1b[", "A"}, "<other><other><other>A"},
      {{"\r\n\x7f\b\x15\x17\x04\x01\t"},
       "<enter><enter><erase><erase><erase_line><erase_word><end_of_file><other><other>"},
      {{"\xC3\xA8\xE2\x82\xAC\xF0\x9F\x98\x80"}, "\xC3\xA8\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {{"\xC2\x85"}, "<other>"},           // a C1 control
      {{"\xC3", "\xA8"}, "\uFFFD\uFFFD"},  // broken off by the end of its press
      {{"\xC3x"}, "\uFFFDx"},
      {{"\xE0\x80\x80"}, "\uFFFD\uFFFD\uFFFD"},            // overlong
      {{"\xED\xA0\x80"}, "\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {{"\xF4\x90\x80\x80"}, "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {{"\x80\xFF"}, "\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    // These cases have no name, so the presses themselves identify one that fails.
    SCOPED_TRACE(testing::PrintToString(c.presses));
    EXPECT_EQ(keys_read(c.presses), c.keys);
  }
}

TEST(LineEditorTest, KeyTextForSingleKeyReads) {
  EXPECT_EQ(key_text({Key::Kind::character, U'è'}), "\xC3\xA8");
  // The text is not always the byte typed: Enter comes as '\r' and gives "\n", and an arrow gives
  // only its Esc.
  EXPECT_EQ(key_text({Key::Kind::enter, U'\r'}), "\n");
  EXPECT_EQ(key_text({Key::Kind::up, 0x1B}), "\x1b");
  EXPECT_EQ(key_text({Key::Kind::end_of_file, 0x04}), "\x04");
  EXPECT_EQ(key_text({Key::Kind::closed, 0}), std::nullopt);
}

TEST(LineEditorTest, TheBackEndDecidesWhatALineHolds) {
  ScreenModel screen(20);
  // This width function accepts ASCII alone, so the same è and wide character that the editor
  // takes with cell_width stay out of both the line and the screen here.
  LineEditor editor(screen, [](char32_t c) { return c < 0x80 ? 1 : kRefused; });
  // The literal is split before b because a hex escape takes in every hex digit that follows, and
  // "\xA2b" would be read as one escape.
  ScriptedKeys keys(
      {"a\xC3\xA8\xE6\xBC\xA2"
       "b",
       "\r"});
  EXPECT_EQ(editor.read_line(keys, 255, 20, 0), "ab");
  EXPECT_EQ(screen.rows(), std::vector<std::string>{"ab"});
}

}  // namespace
}  // namespace cunicolaria
