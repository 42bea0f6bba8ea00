// The web back-end: the console of the browser page, made of the page's own text
// and a text field, and the saved game in the browser's localStorage. Built only
// with Emscripten.
//
// The page (web/host.js) gets the game's text as the plain edition writes it, and
// gives back whole lines from its field and single keys from its "Continua"
// button, through the calls of web/page.h.
#pragma once

#include <string>

#include "console/console.h"
#include "console/reflow.h"

namespace cunicolaria {

// Files kept in the browser's localStorage, one item a file, each byte of the
// file one character from U+0000 to U+00FF, so what is stored is the file byte
// for byte. An item is written in one step: it is either the old file or the new.
class BrowserStorage : public FileStore {
 public:
  Loaded load(const std::string& name) override;
  std::string save(const std::string& name, std::string_view bytes) override;
};

class WebConsole : public Console {
 public:
  explicit WebConsole(FileStore& files) : files_(files) {}
  ~WebConsole() override;

  void write(std::string_view utf8) override;
  void move_to_column(int from, int to) override;
  void keep_apart() override { reflow_.keep_apart(); }
  void clear_screen() override;
  std::optional<std::string> read_line(std::size_t max_chars) override;
  std::optional<std::string> read_answer(std::size_t max_chars) override;
  std::optional<std::string> read_key() override;
  std::optional<std::string> poll_key() override;
  void pause(int units) override;
  void flush() override;
  FileStore& files() override { return files_; }

  // Marks at the end of a line, no part of the game's text, that tell the page
  // its paragraphs (console/reflow.h): the line is laid out by columns (a drawing
  // or a table), which the page keeps whole instead of wrapping it; it is a line
  // that the game centred; it goes on in the paragraph of the line before it.
  static constexpr char kLaidOut = '\v';
  static constexpr char kCentred = '\x1e';
  static constexpr char kJoined = '\x1f';

 private:
  std::optional<std::string> read(std::size_t max_chars, bool answer);

  FileStore& files_;
  std::string pending_;  // output not yet handed to the page
  Reflow reflow_;        // the rows written, as paragraphs
};

}  // namespace cunicolaria
