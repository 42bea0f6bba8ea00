// The languages of the game and the catalogues of its code's texts. The Italian
// text is the key: tr() gives it back as it stands in Italian and looks up its
// translation in any other language, which falls back on the Italian where the
// catalogue has none. The catalogues are po/<code>.po, made tables at build time
// (data/message_tables.cmake); the world's own texts are in data/<code>/.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace cunicolaria {

// One message of a catalogue: the key (the Italian text, after its context and
// "\x04" when it has one) and its translation.
struct Message {
  std::string_view key;
  std::string_view text;
};

struct LanguageEntry {
  std::string_view code;  // "it", "en": the catalogue's file name
  std::string_view name;  // in the language itself
  const Message* messages;
  std::size_t count;
  // Built without: its texts come in a language pack (data/language_pack.h).
  bool apart = false;
};

// A language of the game: Italian, the game's own, unless chosen otherwise.
class Language {
 public:
  constexpr Language() = default;

  // The language of `code` ("en", "IT", "en_GB.UTF-8": the part before "_", "."
  // or "@", in any case), if the game has it.
  static std::optional<Language> named(std::string_view code);
  // As the gettext programs choose: the first of LANGUAGE, LC_ALL, LC_MESSAGES
  // and LANG that is set, its first entry the game has when it is a list with
  // ":"; Italian otherwise ("C", "fr_FR"...).
  // `variable` reads the environment (std::getenv in the program).
  static Language from_environment(const char* (*variable)(const char*));
  // Every language, Italian first.
  static std::size_t count();
  static Language at(std::size_t index);

  std::string_view code() const;
  std::string_view name() const;
  // Whether its texts can be had: always for a language built into the program,
  // and for one kept apart once its pack has been handed over.
  bool available() const;
  bool italian() const { return index_ == 0; }
  std::size_t index() const { return index_; }
  friend bool operator==(Language, Language) = default;

 private:
  explicit constexpr Language(std::size_t index) : index_(index) {}
  std::size_t index_ = 0;
};

inline constexpr Language kItalian{};

// The text `italian` in `language`.
std::string_view tr(Language language, std::string_view italian);
// The same for a text that needs a context to be told from a same one.
std::string_view trc(Language language, std::string_view context, std::string_view italian);
// Marks a text of a constant table for the catalogue; tr() translates it where
// it is printed.
constexpr const char* N_(const char* italian) {
  return italian;
}

// `pattern` with each "%s" replaced by the next of `values` in turn ("%%" is "%").
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace cunicolaria
