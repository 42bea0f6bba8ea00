/*
 * Checks the bytes the game puts out, on the screen or in a save file, and loads the built-in
 * tables. CheckedOutput::write aborts the run on a bad piece, while the UTF-8 and save-file
 * predicates return false and leave the abort to their caller. The save-file check moves one
 * position through the bytes: take_number takes it past each number, its caller past each
 * separator.
 */
#include "tests/fuzz/harness.h"

#include <string>

#include "data/builtin_data.h"
#include "engine/loader.h"

namespace cunicolaria::fuzz {

bool valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      n = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      n = 3, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      n = 4, c = lead & 0x07;
    } else {
      return false;
    }
    // Must precede the loop, which reads n - 1 bytes past the lead.
    if (i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      c = (c << 6) | (b & 0x3F);
    }
    // Some bad forms pass the lead-byte test: E0 80 80 decodes to 0, F4 90 80 80 to 0x110000.
    if ((n == 3 && c < 0x800) || (n == 4 && c < 0x10000) || (c >= 0xD800 && c <= 0xDFFF) ||
        c > 0x10FFFF) {
      return false;
    }
    i += n;
  }
  return true;
}

bool CheckedOutput::write(std::string_view bytes) {
  FUZZ_CHECK(!closed_);  // a closed screen is never written again
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    FUZZ_CHECK(b >= 0x20 || b == '\n' || b == '\f');
    FUZZ_CHECK(b != 0x7F);
  }
  // The game writes whole texts, so every piece is whole UTF-8 by itself.
  FUZZ_CHECK(valid_utf8(bytes));
  // A piece that would pass the limit is dropped whole; one that exactly reaches it is still
  // shown.
  if (shown_ + bytes.size() > limit_) {
    closed_ = true;
    return false;
  }
  shown_ += bytes.size();
  if (keep_text_) text_.append(bytes);
  return true;
}

const Tables& builtin_tables() {
  static const Tables tables = load_tables(builtin_data()).tables;
  return tables;
}

namespace {

// Reads one whole number written by save: an optional minus sign and digits
// without leading zeros, at most nine of them. Advances `pos` past it.
bool take_number(std::string_view bytes, std::size_t& pos, long& value) {
  const std::size_t start = pos;
  if (pos < bytes.size() && bytes[pos] == '-') ++pos;
  const std::size_t digits = pos;
  while (pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '9' && pos - digits < 9) ++pos;
  // A tenth digit stays unread, so the caller's separator test refuses it.
  if (pos == digits) return false;
  if (bytes[digits] == '0' && pos - digits > 1) return false;
  value = std::stol(std::string(bytes.substr(start, pos - start)));
  // Refuses "-0", which would read back as 0 but is not how 0 is written.
  if (bytes[start] == '-' && value == 0) return false;
  return true;
}

}  // namespace

bool canonical_save_file(std::string_view bytes, int object_count) {
  std::size_t pos = 0;
  for (int k = 1; k <= object_count; ++k) {
    if (pos >= bytes.size()) return false;
    const bool negative = bytes[pos] == '-';
    if (!negative && bytes[pos] != ' ') return false;
    // A minus stays for take_number: 7 is " 7 \r\n", -12 is "-12 \r\n".
    if (!negative) ++pos;
    long value = 0;
    if (!take_number(bytes, pos, value)) return false;
    if (bytes.substr(pos, 3) != " \r\n") return false;
    pos += 3;
  }
  for (int i = 0; i < kSavedScalars; ++i) {
    long value = 0;
    if (!take_number(bytes, pos, value)) return false;
    const std::string_view end = i + 1 < kSavedScalars ? "," : "\r\n";
    if (bytes.substr(pos, end.size()) != end) return false;
    pos += end.size();
  }
  // Bytes after the last line end make the file non-canonical.
  return pos == bytes.size();
}

}  // namespace cunicolaria::fuzz
