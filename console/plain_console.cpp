/*
 * Carries a session over plain byte streams, with one byte of look-ahead on input. Lines read are
 * repaired, cut to length and echoed. The first failed write or flush sets closed_ and throws
 * EndOfOutput; after that each write throws at once and flush does nothing.
 */
#include "console/plain_console.h"

#include <cerrno>

#include "console/utf8.h"

namespace cunicolaria {

void PlainConsole::write(std::string_view utf8) {
  if (closed_) throw EndOfOutput{};
  if (!out_.write(utf8)) {
    closed_ = true;
    throw EndOfOutput{};
  }
}

void PlainConsole::move_to_column(int from, int to) {
  if (to > from) write(std::string(static_cast<std::size_t>(to - from), ' '));
}

void PlainConsole::clear_screen() {
  write("\f");
}

void PlainConsole::flush() {
  if (!closed_ && !out_.flush()) {
    closed_ = true;
    throw EndOfOutput{};
  }
}

int PlainConsole::peek() {
  // -1 is a real answer, end of input, so "nothing peeked" needs a value of its own.
  if (peeked_ == -2) peeked_ = in_.next_byte();
  return peeked_;
}

int PlainConsole::take() {
  const int b = peek();
  peeked_ = -2;
  return b;
}

std::optional<std::string> PlainConsole::read_line(std::size_t max_chars) {
  std::string raw;
  int b = take();
  if (b < 0) return std::nullopt;
  // Keep what can hold the first max_chars characters; the rest of the line is
  // read and dropped, so memory stays bounded however long the line.
  const std::size_t max_bytes = max_chars * 4 + 1;
  // End of input also ends a line, so a last one without a newline is still returned.
  for (; b >= 0 && b != '\n'; b = take()) {
    if (raw.size() < max_bytes) raw += static_cast<char>(b);
  }
  // At the size limit, bytes may have been dropped after this CR, so it need not be the line's
  // end.
  if (!raw.empty() && raw.back() == '\r' && raw.size() < max_bytes) raw.pop_back();
  std::string line = utf8::truncated(utf8::repaired(raw), max_chars);
  write(utf8::displayable(line) + "\n");
  return line;
}

std::optional<std::string> PlainConsole::read_key() {
  const int b = take();
  if (b < 0) return std::nullopt;
  std::string key(1, static_cast<char>(b));
  const std::size_t n = utf8::sequence_length(static_cast<unsigned char>(b));
  for (std::size_t i = 1; i < n; ++i) {
    const int next = peek();
    // A byte that does not continue the character stays peeked for the next read.
    if (next < 0 || (next & 0xC0) != 0x80) break;
    key += static_cast<char>(take());
  }
  return utf8::repaired(key);
}

int StdioInput::next_byte() {
  const int c = std::fgetc(file_);
  return c == EOF ? -1 : c;
}

bool StdioOutput::note_failure() {
  // Both callers clear errno first, so an older error is not reported; EIO stands in when none was
  // set.
  error_ = errno != 0 ? errno : EIO;
  return false;
}

bool StdioOutput::write(std::string_view bytes) {
  errno = 0;
  return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() || note_failure();
}

bool StdioOutput::flush() {
  errno = 0;
  return std::fflush(file_) == 0 || note_failure();
}

}  // namespace cunicolaria
