/*
 * Chooses the game's language and finds its texts. A Language is an index into kLanguageTable,
 * whose entry either points to a built-in table or says that the texts come in a pack. tr() and
 * trc() both go through lookup(), which searches the one or the other by key and falls back on the
 * Italian, so a text can be printed even while its pack is not there yet. fill() then puts values
 * into such a text.
 */
#include "data/messages.h"

#include <algorithm>

#include "data/language_pack.h"

namespace cunicolaria {

// Made from po/*.po when the game is built; Italian, with no table, first.
extern const LanguageEntry kLanguageTable[];
extern const std::size_t kLanguageTableSize;

namespace {

char lower_ascii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `italian` is passed beside `key` because a key with a context is not fit to print, and is a
// temporary of trc() that a returned view would outlive.
std::string_view lookup(Language language, std::string_view key, std::string_view italian) {
  const LanguageEntry& entry = kLanguageTable[language.index()];
  const Message* begin = entry.messages;
  const Message* end = entry.messages + entry.count;
  if (entry.apart) {
    const LanguagePack* pack = language_pack(language);
    if (!pack) return italian;
    begin = pack->messages.data();
    end = begin + pack->messages.size();
  }
  // A few hundred texts, most told apart by their length: a plain search is quick.
  const Message* found = std::find_if(begin, end, [key](const Message& m) { return m.key == key; });
  return found != end ? found->text : italian;
}

}  // namespace

std::optional<Language> Language::named(std::string_view code) {
  const std::size_t end = code.find_first_of("_.@");
  if (end != std::string_view::npos) code = code.substr(0, end);
  for (std::size_t i = 0; i < kLanguageTableSize; ++i) {
    const std::string_view known = kLanguageTable[i].code;
    // The sizes must match first, as std::equal reads as many characters of `code` as `known` has.
    // Only the side of `code` is lowered, so the table's codes have to be in lower case.
    if (known.size() == code.size() &&
        std::equal(known.begin(), known.end(), code.begin(),
                   [](char a, char b) { return a == lower_ascii(b); })) {
      return Language(i);
    }
  }
  return std::nullopt;
}

Language Language::from_environment(const char* (*variable)(const char*)) {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* text = variable(name);
    std::string_view list = text ? text : "";
    if (list.empty()) continue;
    // LANGUAGE lists the player's languages in order: the first the game has wins.
    while (!list.empty()) {
      const std::size_t colon = list.find(':');
      // An unknown entry is passed over: where the game has "en" but not "fr", "fr:en" gives "en".
      if (const auto language = named(list.substr(0, colon))) return *language;
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    // The first variable that is set decides alone: when none of its entries is known, the later
    // variables are not tried.
    return kItalian;
  }
  return kItalian;
}

std::size_t Language::count() {
  return kLanguageTableSize;
}

Language Language::at(std::size_t index) {
  // An index past the end gives the last language.
  return Language(std::min(index, kLanguageTableSize - 1));
}

std::string_view Language::code() const {
  return kLanguageTable[index_].code;
}

std::string_view Language::name() const {
  return kLanguageTable[index_].name;
}

bool Language::available() const {
  // For a language apart this may itself ask the source for the pack and parse it.
  return !kLanguageTable[index_].apart || language_pack(*this) != nullptr;
}

std::string_view tr(Language language, std::string_view italian) {
  return lookup(language, italian, italian);
}

std::string_view trc(Language language, std::string_view context, std::string_view italian) {
  // Italian has no catalogue to search, so the joined key need not be built.
  if (language.italian()) return italian;
  std::string key(context);
  key += '\x04';
  key += italian;
  return lookup(language, key, italian);
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  const std::string_view* next = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
      // A "%s" with no value left prints nothing, and values left over are ignored. What is put in
      // is not read again, so a "%s" inside a value stays as it is.
      if (next != values.end()) out += *next++;
      ++i;
    } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out += '%';
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace cunicolaria
