/*
 * Turns the text of a language pack into views and keeps one parsed pack for each language that is
 * apart. language_pack() looks in a static store; when the slot is empty it asks the source set by
 * set_language_pack_source() for the bytes, and read_language_pack() checks and splits them.
 * World, hints and map are views into the pack's own bytes, while messages are views into a second
 * buffer where the escapes have been read. A pack that fails to parse is not kept, so the source
 * must be set before a first lookup can succeed, but a failed one can be repeated.
 */
#include "data/language_pack.h"

#include <array>
#include <optional>
#include <utility>

namespace cunicolaria {

// The languages' table (data/message_tables.cmake): which are apart.
extern const LanguageEntry kLanguageTable[];

namespace {

constexpr std::string_view kMagic = "cunicolaria-lingua 1 ";

// The next line of `rest`, without its "\n"; nullopt when no "\n" ends it.
std::optional<std::string_view> next_line(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  // `rest` is left as it was here, so a text cut short is refused rather than read as a last line.
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = rest.substr(0, end);
  rest.remove_prefix(end + 1);
  return line;
}

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Appends `escaped` with its C escapes read, as the catalogues write their
// strings; false for an escape that is none.
bool append_unescaped(std::string& out, std::string_view escaped) {
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\') {
      out += escaped[i];
      continue;
    }
    // A backslash must have a character after it; one that ends the line makes the whole pack
    // fail.
    if (++i == escaped.size()) return false;
    const char c = escaped[i];
    switch (c) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'v':
        out += '\v';
        break;
      case '\\':
      case '"':
      case '\'':
      case '?':
        out += c;
        break;
      case 'x': {
        int value = 0;
        std::size_t digits = 0;
        // Two digits at most: "\x41B" reads as 0x41, "A", and then a plain "B".
        while (i + 1 < escaped.size() && digits < 2 && digit_value(escaped[i + 1]) >= 0) {
          value = value * 16 + digit_value(escaped[++i]);
          ++digits;
        }
        if (digits == 0) return false;
        out += static_cast<char>(value);
        break;
      }
      default: {
        if (c < '0' || c > '7') return false;
        int value = c - '0';
        // Up to three octal digits, the first already read: "\303" is (3 * 8 + 0) * 8 + 3 = 195,
        // one byte of a UTF-8 pair. "\400" would be 256, which no byte holds, and is refused
        // below.
        for (int digits = 1;
             digits < 3 && i + 1 < escaped.size() && escaped[i + 1] >= '0' && escaped[i + 1] <= '7';
             ++digits) {
          value = value * 8 + (escaped[++i] - '0');
        }
        if (value > 0xFF) return false;
        out += static_cast<char>(value);
      }
    }
  }
  return true;
}

// The messages section's pairs of lines, read into `pack`.
bool read_messages(std::string_view section, LanguagePack& pack) {
  // A text read is never longer than it is written: with this room the texts
  // never move, and each view of them stays good.
  pack.texts.reserve(section.size());
  // Lines are taken two at a time, key then text, so an odd number of lines fails at the missing
  // second one.
  while (!section.empty()) {
    std::string_view read[2];
    for (std::string_view& text : read) {
      const std::optional<std::string_view> line = next_line(section);
      const std::size_t begin = pack.texts.size();
      if (!line || !append_unescaped(pack.texts, *line)) return false;
      text = std::string_view(pack.texts.data() + begin, pack.texts.size() - begin);
    }
    pack.messages.push_back({read[0], read[1]});
  }
  return true;
}

// The size of the store's array. A language at index 8 or above gets no pack, so its texts stay
// Italian until this is raised.
constexpr std::size_t kMostLanguages = 8;

struct Store {
  LanguagePackSource source = nullptr;
  std::array<std::unique_ptr<const LanguagePack>, kMostLanguages> packs;
};

// What the program has been handed: written once for each language, then only
// read, as the built-in tables are.
Store& store() {
  static Store packs;
  return packs;
}

}  // namespace

std::unique_ptr<const LanguagePack> read_language_pack(std::string bytes, std::string_view code) {
  auto pack = std::make_unique<LanguagePack>();
  pack->bytes = std::move(bytes);
  // The views are taken only after the bytes have moved into the pack. The pack stays at one heap
  // address from here on, so handing over the pointer leaves them good.
  std::string_view rest = pack->bytes;
  const std::optional<std::string_view> first = next_line(rest);
  // The prefix is compared first: the second substr() would throw on a line shorter than kMagic.
  if (!first || first->substr(0, kMagic.size()) != kMagic || first->substr(kMagic.size()) != code) {
    return nullptr;
  }
  bool has_world = false;
  while (!rest.empty()) {
    const std::optional<std::string_view> heading = next_line(rest);
    if (!heading) return nullptr;
    const std::size_t blank = heading->find(' ');
    if (blank == std::string_view::npos) return nullptr;
    const std::string_view name = heading->substr(0, blank);
    const std::string_view number = heading->substr(blank + 1);
    std::size_t length = 0;
    for (const char digit : number) {
      // Testing the length before each further digit stops a long number before it can overflow.
      if (digit < '0' || digit > '9' || length > rest.size()) return nullptr;
      length = length * 10 + static_cast<std::size_t>(digit - '0');
    }
    // The section needs its closing line end inside `rest`: after "world 5" come "abcde" and "\n",
    // 6 bytes, with the line end at index 5.
    if (number.empty() || length >= rest.size() || rest[length] != '\n') return nullptr;
    const std::string_view section = rest.substr(0, length);
    rest.remove_prefix(length + 1);
    if (name == "world") {
      pack->world = section;
      has_world = true;
    } else if (name == "hints") {
      pack->hints = section;
    } else if (name == "map") {
      pack->map = section;
    } else if (name == "messages") {
      if (!read_messages(section, *pack)) return nullptr;
    }
  }
  // Only the world is required. Without hints or map those views stay empty, and without messages
  // each lookup gives the Italian.
  if (!has_world) return nullptr;
  return pack;
}

void set_language_pack_source(LanguagePackSource source) {
  store().source = source;
}

const LanguagePack* language_pack(Language language) {
  if (!kLanguageTable[language.index()].apart || language.index() >= kMostLanguages) {
    return nullptr;
  }
  Store& packs = store();
  std::unique_ptr<const LanguagePack>& pack = packs.packs[language.index()];
  // The source is asked only while the slot is empty. A null result leaves it empty, and the next
  // call asks again.
  if (!pack && packs.source) {
    pack = read_language_pack(packs.source(language.code()), language.code());
  }
  return pack.get();
}

}  // namespace cunicolaria
