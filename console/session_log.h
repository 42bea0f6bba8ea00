// A record of everything the player types, kept in the plain mode's input form so
// that `cunicolaria --plain < FILE` plays the same session again, to the same screen.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/plain_console.h"

namespace cunicolaria {

// The log file the player named, created or emptied; every flush reaches the
// system, so what was written survives a crash or a closed terminal.
class LogFile : public StdioOutput {
 public:
  // Empty, with `reason` set, when the file cannot be opened for writing.
  static std::unique_ptr<LogFile> open(const std::string& path, std::string& reason,
                                       Language language = kItalian);

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  explicit LogFile(std::FILE* file) : StdioOutput(file), file_(file) {}

  std::unique_ptr<std::FILE, Closer> file_;
};

// Why a stream of ours (the log, the screen sent to a file) could not be opened or
// written, as a phrase in `language`; `error` is an errno value, `name` the file that
// was being opened, if any.
std::string write_failure_text(int error, const std::string& name = {},
                               Language language = kItalian);

// Wraps any back-end: the game sees the same console, and each read is appended
// to the log and flushed before the game gets it. A line is logged as the line
// and "\n", a key (the space bar or one that a wait ignored) as its bytes.
//
// Keys found by polling are not logged: the only poll, the title screen's, throws
// them away, and plain mode's polling never finds a key, so a replay that held
// them would hand them to the next wait instead.
//
// A log that cannot be written stops being written; the game goes on unchanged.
class SessionLog : public Console {
 public:
  SessionLog(Console& inner, PlainConsole::Output& log) : inner_(inner), log_(log) {}

  void write(std::string_view utf8) override { inner_.write(utf8); }
  void move_to_column(int from, int to) override { inner_.move_to_column(from, to); }
  void keep_apart() override { inner_.keep_apart(); }
  void clear_screen() override { inner_.clear_screen(); }
  std::optional<std::string> read_line(std::size_t max_chars) override;
  std::optional<std::string> read_answer(std::size_t max_chars) override;
  std::optional<std::string> read_key() override;
  std::optional<std::string> poll_key() override { return inner_.poll_key(); }
  void pause(int units) override { inner_.pause(units); }
  void flush() override { inner_.flush(); }
  FileStore& files() override { return inner_.files(); }
  Language language() const override { return inner_.language(); }
  void set_language(Language language) override { inner_.set_language(language); }

  // True once a write to the log failed: the log ends where the failure was.
  bool failed() const { return failed_; }
  // Why, as an errno value (EPIPE: a reader that went away); 0 while none failed.
  int error() const { return failed_ ? log_.error() : 0; }

 private:
  void record(std::string_view bytes);

  Console& inner_;
  PlainConsole::Output& log_;
  bool failed_ = false;
};

}  // namespace cunicolaria
