// The line editor shared by the terminal and the browser: keys decoded from the
// bytes a terminal sends, and one typed line edited at its end, with the earlier
// lines to recall. The back-ends give it their key bytes, their screen width and
// the characters they accept; it writes ANSI terminal bytes to their output.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cunicolaria {

// --- Keys -----------------------------------------------------------------------

// A source of key bytes, one key press (or paste) after another.
class KeyBytes {
 public:
  virtual ~KeyBytes() = default;
  // The next byte, waiting for it; -1 when the keyboard is gone.
  virtual int next_byte() = 0;
  // The next byte of the same key press; -1 when the press is over. The terminal
  // counts a byte that comes within a moment of the last; the page, one chunk.
  virtual int next_byte_of_same_press() = 0;
  // Gives back the byte just read, to be read again.
  virtual void unread_byte() = 0;
};

struct Key {
  enum class Kind {
    character,    // any character but a control one, in `c`
    enter,        // CR or LF
    erase,        // Backspace (DEL or BS), the left arrow
    erase_word,   // Ctrl-W
    erase_line,   // a lone Esc, Ctrl-U
    up,           // the up arrow: an earlier line
    down,         // the down arrow: a later line
    end_of_file,  // Ctrl-D
    closed,       // the keyboard is gone
    other,        // any other control byte or sequence
  };
  Kind kind = Kind::other;
  char32_t c = 0;  // the character, or the control byte for the other kinds
};

// Reads one key: a character (UTF-8), a control byte, or a whole escape sequence.
// A lone Esc is told from the start of a sequence by the end of its key press;
// Esc and an ordinary key is Esc, then that key. A UTF-8 sequence that breaks off
// or cannot be a character is U+FFFD, and the byte that broke it is read again.
Key next_key(KeyBytes& bytes);

// A key as the game's single-key reads take it: one character in UTF-8, "\n" for
// Enter, the control byte of the other keys ("\x04" for Ctrl-D, "\x1b" for an
// arrow); empty when the keyboard is gone.
std::optional<std::string> key_text(const Key& key);

// --- Characters on the screen -----------------------------------------------------

// Cells a character takes on a terminal: combining marks none, East Asian wide
// characters and emoji two; kRefused for control and invisible formatting
// characters, which are never part of a typed line.
constexpr int kRefused = -1;
int cell_width(char32_t c);

// Cells a character or a text takes on the screen, counting a refused character
// as none, and a run of blanks that fills so many cells (none for a count below 1).
int cells_of(char32_t c);
int cells_of(std::string_view text);
std::string blanks(int count);

// How a back-end measures the characters a typed line may hold: cells as above,
// or kRefused for a character it does not accept.
using CellWidth = int (*)(char32_t c);

// Where the cursor stands, in rows below the row where a line began and a 0-based
// column. A column equal to the width means the row is full and the terminal will
// wrap before the next character (it has not moved yet).
struct Cursor {
  int row = 0;
  int col = 0;
};

// Moves `at` past a character of `cells` cells on a screen `width` columns wide.
void advance(Cursor& at, int cells, int width);

// --- The editor -----------------------------------------------------------------

// Where the editor draws: the back-end's output, in the bytes of an ANSI terminal
// ('\n' is only used to go down a row, the column is always set after it).
class EditorScreen {
 public:
  virtual ~EditorScreen() = default;
  virtual void put(std::string_view bytes) = 0;
  // Makes what was put visible; called before each wait for a key.
  virtual void show() = 0;
};

// One line at a time: printable characters (as many as `max_chars`), Backspace
// and the left arrow delete the last one, Esc and Ctrl-U the whole line, Ctrl-W
// the last word, Up and Down walk the earlier lines keeping the new one as a
// draft, Enter ends the line, Ctrl-D on an empty line is the end of input.
class LineEditor {
 public:
  // Lines kept for Up and Down; the oldest go first.
  static constexpr std::size_t kHistoryLines = 100;

  LineEditor(EditorScreen& screen, CellWidth cells) : screen_(screen), cells_(cells) {}

  // Reads a line typed from column `start_column` (0-based; equal to `width` when
  // the row is full) of a screen `width` columns wide, the cursor being there.
  // The line end is the back-end's to write. Empty: end of input.
  std::optional<std::string> read_line(KeyBytes& keys, std::size_t max_chars, int width,
                                       int start_column);

  // Whether a line is being read.
  bool editing() const { return editing_; }
  // The cells the typed characters take, as if on one endless row.
  int typed_cells() const;
  // While a line is read: draws it all again from `start_column`, where the
  // cursor is now, on a screen now `width` columns wide.
  void redraw(int width, int start_column);

 private:
  using Chars = std::vector<char32_t>;

  Cursor cursor_after(std::size_t count) const;
  void move_cursor_to(Cursor target);
  void draw(std::size_t from, std::size_t to);
  void append(char32_t c);
  void truncate(std::size_t count);
  void replace_line(const Chars& chars);

  EditorScreen& screen_;
  CellWidth cells_;
  bool editing_ = false;
  std::size_t max_chars_ = 0;
  int width_ = 80;
  Chars line_;
  Cursor start_;   // where the first typed character goes
  Cursor cursor_;  // where the screen's cursor is now
  std::vector<Chars> history_;
};

}  // namespace cunicolaria
