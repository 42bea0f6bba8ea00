// The web back-end: the console of the browser page, an xterm.js terminal of 80 x 25,
// and the saved game in the browser's localStorage. Built only with Emscripten.
//
// The page (web/host.js) hands the module a `host` object; every call to it is
// made here. Keys arrive as the bytes a terminal would send (xterm.js sends the
// same sequences as a real one), in chunks, one chunk per key press or paste.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace cunicolaria {

// Files kept in the browser's localStorage, one item a file, each byte of the
// file one character from U+0000 to U+00FF, so what is stored is the file byte
// for byte. An item is written in one step: it is either the old file or the new.
class BrowserStorage : public FileStore {
 public:
  Loaded load(const std::string& name) override;
  std::string save(const std::string& name, std::string_view bytes) override;
};

// The line editor's keys, decoded from the bytes a terminal sends; the same keys
// as on the terminal edition.
struct EditorKey {
  enum class Kind {
    character,     // a character a line may hold, in `text`
    enter,         // CR or LF
    erase_last,    // Backspace (DEL or BS), Left arrow
    erase_word,    // Ctrl-W
    erase_line,    // a lone Esc, Ctrl-U
    previous,      // Up arrow: an earlier line
    next,          // Down arrow: a later line
    end_of_input,  // no more keys; Ctrl-D (ends a line only when it is empty)
    other,         // any other key or sequence; the editor ignores it
  };
  Kind kind = Kind::other;
  std::string text;  // the key as the game sees it: one UTF-8 character
};

// A source of key bytes, one key press (or paste) after another.
class KeyBytes {
 public:
  virtual ~KeyBytes() = default;
  // The next byte, waiting for it; -1 at end of input.
  virtual int next_byte() = 0;
  // The next byte of the same key press, without waiting; -1 when the press is over.
  virtual int next_byte_of_same_press() = 0;
  // Gives back the byte just read, to be read again.
  virtual void unread_byte() = 0;
};

// Reads one key from `bytes`: a character (UTF-8), a control byte, or a whole
// escape sequence. A lone Esc is told from the start of a sequence by the end of
// its key press; Esc and an ordinary key is Esc, then that key.
EditorKey read_editor_key(KeyBytes& bytes);

// Whether a typed line may hold `c`: anything printable that takes one cell of
// the terminal, which covers every letter of the game and the accented ones.
// Control and invisible formatting characters never; combining marks, wide
// characters and emoji neither, since the page cannot tell how many cells the
// browser will give them.
bool is_line_character(char32_t c);

class WebConsole : public Console {
 public:
  explicit WebConsole(FileStore& files) : files_(files) {}
  ~WebConsole() override;

  void write(std::string_view utf8) override;
  void move_to_column(int from, int to) override;
  void clear_screen() override;
  std::optional<std::string> read_line(std::size_t max_chars) override;
  std::optional<std::string> read_key() override;
  std::optional<std::string> poll_key() override;
  void pause(int units) override;
  void flush() override;
  FileStore& files() override { return files_; }

  // Lines kept for Up/Down; the oldest go first.
  static constexpr std::size_t kHistoryLength = 100;

 private:
  // Shows the line being edited as `to` where `from` stands now, starting at
  // column `start` (0-based, 0..80) of the row the reading began on.
  void redraw(const std::u32string& from, const std::u32string& to, int start);

  FileStore& files_;
  std::string pending_;  // output not yet handed to the terminal
  int column_ = 0;       // characters on the cursor's row, 0..80
  int cursor_row_ = 0;   // while editing: rows below the row the line began on
  std::vector<std::string> history_;
};

}  // namespace cunicolaria
