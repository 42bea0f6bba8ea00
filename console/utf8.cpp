/*
 * Turns UTF-8 bytes into code points and back, and builds counting, repairing, cutting,
 * upper-casing and word wrapping on that. The central step is decode, which moves the caller's
 * position on by at least one byte whatever it meets, so the loops that lean on it end on
 * malformed input too. Where text is rebuilt, append writes each decoded character back as bytes.
 * Nothing is shared between calls: the position belongs to the caller and results are new strings.
 */
#include "console/utf8.h"

namespace cunicolaria::utf8 {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool is_continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

bool is_control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}
}  // namespace

std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms, so they count as stray bytes here; decode
  // therefore tests only three- and four-byte sequences for overlong values.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// `pos` must be below text.size(), since the lead byte is read unchecked.
char32_t decode(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const std::size_t n = sequence_length(lead);
  if (n == 1) {
    ++pos;
    return lead < 0x80 ? char32_t{lead} : kReplacement;
  }
  if (pos + n > text.size()) {
    ++pos;
    return kReplacement;
  }
  // The mask keeps the lead's payload bits. For E2 82 AC, n is 3 and the mask 0x0F: c goes 0x2,
  // 0x82, 0x20AC.
  char32_t c = lead & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if (!is_continuation(b)) {
      // Only the lead is skipped, so a good character after a broken one survives: E2 41 42 gives
      // U+FFFD, then A and B.
      ++pos;
      return kReplacement;
    }
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are refused.
  const bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
  if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    ++pos;
    return kReplacement;
  }
  pos += n;
  return c;
}

// Does no range check: a surrogate or a value past U+10FFFF would be written as invalid UTF-8.
void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
    } else {
      decode(text, pos);
    }
  }
  return count;
}

std::string repaired(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) append(out, decode(text, pos));
  return out;
}

// Cuts only between characters, but copies the bytes unchanged, so invalid ones stay and count as
// one character each.
std::string truncated(std::string_view text, std::size_t max_chars) {
  std::size_t pos = 0;
  for (std::size_t count = 0; pos < text.size() && count < max_chars; ++count) decode(text, pos);
  return std::string(text.substr(0, pos));
}

std::string displayable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t shown_from = 0;  // the bytes from here on are shown as they stand
  for (std::size_t pos = 0; pos < text.size();) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead >= 0x20 && lead < 0x7F) {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    const char32_t c = decode(text, pos);
    // A bad byte decodes alone to the replacement; a valid sequence is kept as is.
    const bool bad = c == kReplacement && pos - start == 1;
    if (!bad && !is_control(c)) continue;
    // Copies the good run before the refused character in one go. For a, ESC, b this adds "a",
    // then U+FFFD, and leaves "b" to the final append.
    out.append(text, shown_from, start - shown_from);
    append(out, kReplacement);
    shown_from = pos;
  }
  out.append(text, shown_from, text.size() - shown_from);
  return out;
}

char32_t to_upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  switch (c) {
    case U'ä':
      return U'Ä';
    case U'ö':
      return U'Ö';
    case U'ü':
      return U'Ü';
    case U'é':
      return U'É';
    case U'ñ':
      return U'Ñ';
    case U'å':
      return U'Å';
    case U'ç':
      return U'Ç';
    default:
      return c;
  }
}

std::string to_upper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) append(out, to_upper(decode(text, pos)));
  return out;
}

// Empty text gives one empty line. A blank at the very start or end is dropped, while doubled
// blanks inside a line stay.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    // The 1 is the joining blank: at width 5, "ab cd" fits (2+1+2), and "ef" starts a new line.
    if (!line.empty() && length(line) + 1 + length(word) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line.append(word);
    start = end + 1;
  }
  lines.push_back(line);
  return lines;
}

}  // namespace cunicolaria::utf8
