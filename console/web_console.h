// The web back-end: the console of the browser page, an xterm.js terminal of 80 x 25,
// and the saved game in the browser's localStorage. Built only with Emscripten.
//
// The page (web/host.js) hands the module a `host` object; every call to it is
// made here. Keys arrive as the bytes a terminal would send (xterm.js sends the
// same sequences as a real one), in chunks, one chunk per key press or paste.
#pragma once

#include <string>

#include "console/console.h"
#include "console/line_editor.h"

namespace cunicolaria {

// Files kept in the browser's localStorage, one item a file, each byte of the
// file one character from U+0000 to U+00FF, so what is stored is the file byte
// for byte. An item is written in one step: it is either the old file or the new.
class BrowserStorage : public FileStore {
 public:
  Loaded load(const std::string& name) override;
  std::string save(const std::string& name, std::string_view bytes) override;
};

// The console is also the line editor's screen.
class WebConsole : public Console, private EditorScreen {
 public:
  explicit WebConsole(FileStore& files);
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

 private:
  // EditorScreen
  void put(std::string_view bytes) override { pending_.append(bytes); }
  void show() override { flush(); }

  FileStore& files_;
  std::string pending_;  // output not yet handed to the terminal
  int column_ = 0;       // characters on the cursor's row, 0..80
  LineEditor editor_;
};

}  // namespace cunicolaria
