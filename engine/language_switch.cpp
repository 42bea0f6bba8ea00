#include "engine/language_switch.h"

#include <optional>
#include <string>
#include <vector>

#include "console/utf8.h"
#include "engine/game.h"

namespace cunicolaria {

namespace {

// The word in both languages, so that either can always be found.
constexpr std::string_view kWords[] = {"LINGUA", "LANGUAGE"};

// The line's words, upper case, split at blanks.
std::vector<std::string> words_of(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : utf8::to_upper(line)) {
    if (c == ' ' || c == '\t' || c == '\r') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// The languages, as the player types them: "IT (italiano), EN (English)".
std::string language_list() {
  std::string list;
  for (std::size_t i = 0; i < Language::count(); ++i) {
    const Language language = Language::at(i);
    if (!list.empty()) list += ", ";
    list += utf8::to_upper(language.code());
    list += " (";
    list += language.name();
    list += ')';
  }
  return list;
}

bool is_the_word(const std::string& word) {
  bool known = false;
  for (const std::string_view name : kWords) known = known || word == name;
  return known;
}

}  // namespace

std::optional<Language> language_asked(std::string_view line) {
  const std::vector<std::string> words = words_of(line);
  if (words.size() != 2 || !is_the_word(words[0])) return std::nullopt;
  return Language::named(words[1]);
}

bool run_language_word(Game& game, std::string_view line) {
  const std::vector<std::string> words = words_of(line);
  if (words.empty() || words.size() > 2) return false;
  if (!is_the_word(words[0]) || game.find_word(words[0]) != 0) return false;
  game.screen.end_line();
  const std::optional<Language> chosen =
      words.size() == 2 ? Language::named(words[1]) : std::nullopt;
  if (!chosen) {
    game.say_filled(game.tr("Le lingue del gioco: %s."), {language_list()});
    game.say(game.tr("Per cambiare, scrivi per esempio LINGUA EN."));
    return true;
  }
  // The web edition fetches a language's texts the first time it is wanted: with
  // no network and no copy kept, the game stays in its language.
  if (!chosen->available()) {
    game.say(game.tr("Non riesco a caricare questa lingua senza la rete: riprova più tardi."));
    return true;
  }
  game.switch_language(*chosen);
  game.say(game.tr("D'ora in poi il gioco parla italiano."));
  return true;
}

}  // namespace cunicolaria
