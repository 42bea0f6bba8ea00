#include "engine/data_reader.h"

#include <array>
#include <cstring>

namespace cunicolaria {

namespace {
// What each character is to the reader, looked up once a character: the game
// reads the whole text at every start.
enum : unsigned char { kBlank = 1, kLineEnd = 2, kComma = 4 };
constexpr std::array<unsigned char, 256> kKinds = [] {
  std::array<unsigned char, 256> kinds{};
  kinds[' '] = kinds['\t'] = kBlank;
  kinds['\r'] = kinds['\n'] = kLineEnd;
  kinds[','] = kComma;
  return kinds;
}();

bool is(char c, unsigned kinds) {
  return (kKinds[static_cast<unsigned char>(c)] & kinds) != 0;
}
}  // namespace

std::optional<std::string_view> DataReader::next_item() {
  const char* const begin = data_.data();
  const char* const end = begin + data_.size();
  const char* p = begin + pos_;
  // Blanks and blank lines between records carry no item.
  while (p < end && is(*p, kBlank | kLineEnd)) ++p;
  if (p == end) {
    pos_ = data_.size();
    return std::nullopt;
  }
  std::string_view item;
  if (*p == '"') {
    const char* const text = p + 1;
    const auto* close =
        static_cast<const char*>(std::memchr(text, '"', static_cast<std::size_t>(end - text)));
    item = std::string_view(text, static_cast<std::size_t>((close ? close : end) - text));
    p = close ? close + 1 : end;
    // Anything between the closing quote and the separator is not part of the item.
    while (p < end && !is(*p, kComma | kLineEnd)) ++p;
  } else {
    const char* const start = p;
    while (p < end && !is(*p, kComma | kLineEnd)) ++p;
    const char* last = p;
    while (last > start && is(last[-1], kBlank)) --last;
    item = std::string_view(start, static_cast<std::size_t>(last - start));
  }
  // The separator: blanks, then one comma or all the line ends that follow.
  while (p < end && is(*p, kBlank)) ++p;
  if (p < end && *p == ',') {
    ++p;
  } else {
    while (p < end && is(*p, kLineEnd)) ++p;
  }
  pos_ = static_cast<std::size_t>(p - begin);
  return item;
}

std::optional<long> DataReader::to_number(std::string_view item) {
  const char* p = item.data();
  const char* const end = p + item.size();
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  if (p == end || end - p > 9) return std::nullopt;
  long value = 0;
  for (; p < end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit > 9) return std::nullopt;
    value = value * 10 + static_cast<long>(digit);
  }
  return negative ? -value : value;
}

}  // namespace cunicolaria
