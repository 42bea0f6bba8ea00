// What the three fuzz harnesses share: a check that stops the run loudly (in every
// build, also with NDEBUG), a screen that checks what the game shows, and the
// built-in tables loaded once.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/plain_console.h"
#include "engine/world.h"

namespace cunicolaria::fuzz {

[[noreturn]] inline void fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(condition)                                                    \
  do {                                                                           \
    if (!(condition)) ::cunicolaria::fuzz::fail(__FILE__, __LINE__, #condition); \
  } while (false)

// True when `text` is whole, valid UTF-8 (no overlong forms, no surrogates).
bool valid_utf8(std::string_view text);

// The plain screen as the harnesses see it. Everything the game shows must be
// valid UTF-8 with no control byte but the line end and the form feed, so that
// nothing typed or loaded can move a terminal's cursor or reprogram it. Once
// `limit` bytes have been shown the screen reports itself closed, as a pipe whose
// reader went away: the game must then end quietly.
class CheckedOutput : public PlainConsole::Output {
 public:
  explicit CheckedOutput(std::size_t limit, bool keep_text = true)
      : limit_(limit), keep_text_(keep_text) {}

  bool write(std::string_view bytes) override;

  std::size_t shown() const { return shown_; }
  bool closed() const { return closed_; }
  // What was shown (only when kept).
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::size_t limit_;
  bool keep_text_;
  std::size_t shown_ = 0;
  bool closed_ = false;
  std::string text_;
};

// The built-in tables, loaded once.
const Tables& builtin_tables();

// True when `bytes` is exactly what the save command writes for some state of a
// game with `object_count` objects: one " n \r\n" line per location, then the
// sixteen values joined by commas and a last CR LF.
bool canonical_save_file(std::string_view bytes, int object_count);

}  // namespace cunicolaria::fuzz
