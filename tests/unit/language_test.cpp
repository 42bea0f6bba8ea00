// The languages: the catalogue's lookup, and one afternoon in two languages (a
// game kept in one continued in the other, LINGUA in the middle of it, ANNULLA
// back across the switch), whose state is the same numbers whatever is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/plain_console.h"
#include "data/builtin_data.h"
#include "data/messages.h"
#include "engine/history.h"
#include "engine/session.h"
#include "engine/state_formats.h"
#include "story/story.h"
#include "tests/support/memory_files.h"

namespace cunicolaria {
namespace {

// The shipped catalogue; a function, so that nothing runs before the tables exist.
Language english() {
  return Language::named("en").value_or(kItalian);
}

TEST(Catalogue, TheItalianTextIsTheKeyAndTheFallBack) {
  EXPECT_EQ(tr(kItalian, "Fatto."), "Fatto.");
  EXPECT_EQ(tr(english(), "Fatto."), "Done.");
  // A text the catalogue lacks is shown as the code wrote it.
  EXPECT_EQ(tr(english(), "Nessuna traduzione, questa."), "Nessuna traduzione, questa.");
  // The same Italian letter means yes, a direction, or nothing, by its context.
  EXPECT_EQ(trc(english(), "yes", "S"), "Y");
  EXPECT_EQ(trc(english(), "direction", "O"), "W");
  EXPECT_EQ(trc(kItalian, "yes", "S"), "S");
  EXPECT_EQ(fill(tr(english(), "Non conosco il verbo '%s'."), {"FLY"}),
            "I don't know the verb 'FLY'.");
  EXPECT_EQ(fill("100%% di %s, %s", {"a"}), "100% di a, ");
}

TEST(Catalogue, LanguagesAreNamedAsLocalesNameThem) {
  const struct {
    const char* code = nullptr;
    std::optional<Language> language;
  } cases[] = {{"it", kItalian},           {"IT", kItalian},       {"en", english()},
               {"en_GB.UTF-8", english()}, {"en@quot", english()}, {"english", std::nullopt},
               {"fr", std::nullopt},       {"", std::nullopt},     {"C.UTF-8", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(Language::named(c.code), c.language) << c.code;
  EXPECT_EQ(english().code(), "en");
  EXPECT_EQ(kItalian.name(), "italiano");
}

// Remembers every history the session keeps, and offers one kept earlier.
class HistoryRecorder : public GameKeeper {
 public:
  explicit HistoryRecorder(std::string kept) : kept_(std::move(kept)) {}
  std::string kept_history() override { return kept_; }
  void keep(const History& history, int object_count) override {
    texts.push_back(history_text(history, object_count));
  }
  std::vector<std::string> texts;

 private:
  std::string kept_;
};

struct Session {
  std::string screen;
  std::vector<std::string> histories;
};

Session play_in(Language language, const std::string& keys, const std::string& kept = {}) {
  StringInput in(keys);
  StringOutput out;
  MemoryFiles files;
  PlainConsole console(in, out, files);
  console.set_language(language);
  HistoryRecorder keeper(kept);
  play(console, story_bindings(), Worlds(builtin_data), keeper);
  return {out.text, keeper.texts};
}

TEST(OneAfternoonTwoLanguages, AGameKeptInOneLanguageGoesOnInTheOther) {
  const std::string start = "   S\nE\nLASCIA MONETA\nN\n";
  const Session italian = play_in(kItalian, start + "GUARDA OROLOGIO\nS\nPRENDI MONETA\n");
  const std::string kept = italian.histories.at(4);  // after the walk

  const Session in_english = play_in(english(), "EXAMINE WATCH\nS\nTAKE COIN\n", kept);
  EXPECT_EQ(in_english.histories.back(), italian.histories.back());
  EXPECT_NE(in_english.screen.find("You are on the avenue, in front of an ornamental fountain."),
            std::string::npos)
      << in_english.screen;
  EXPECT_NE(in_english.screen.find("It's 2 o'clock and 35 minutes."), std::string::npos)
      << in_english.screen;

  // And back: an afternoon played in English, continued in Italian from its kept
  // history, ends where the Italian one ends.
  const Session english_first =
      play_in(english(), "   S\nE\nDROP COIN\nN\nEXAMINE WATCH\nS\nTAKE COIN\n");
  EXPECT_EQ(english_first.histories, italian.histories);
  const Session back =
      play_in(kItalian, "GUARDA OROLOGIO\nS\nPRENDI MONETA\n", english_first.histories.at(4));
  EXPECT_EQ(back.histories.back(), italian.histories.back());
  EXPECT_NE(back.screen.find("Sei sul viale, davanti a una fontana ornamentale."),
            std::string::npos)
      << back.screen;
}

TEST(OneAfternoonTwoLanguages, LinguaCostsNoTurnAndAnnullaGoesBackAcrossIt) {
  const Session plain = play_in(kItalian, "   S\nE\nANNULLA\nANNULLA\n");
  const Session switched = play_in(kItalian, "   S\nLINGUA EN\nE\nUNDO\nUNDO\n");
  // The switch keeps no turn start of its own: the same histories, step by step.
  EXPECT_EQ(switched.histories, plain.histories);
  const std::string& screen = switched.screen;
  const std::size_t at = screen.find("From now on the game speaks English.");
  ASSERT_NE(at, std::string::npos) << screen;
  EXPECT_NE(screen.find("You are leaning against a tree", at), std::string::npos) << screen;
  EXPECT_NE(screen.find("You go back one move.", at), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Sei ", at), std::string::npos) << screen;
}

TEST(OneAfternoonTwoLanguages, TheQuestionsTakeTheLettersOfTheirLanguage) {
  // S is no yes in English, nor Y in Italian; LINGUA at the question asks it again.
  const Session in_english = play_in(english(), "   QUIT\nS\nY\n");
  EXPECT_NE(in_english.screen.find("Do you want to stop playing? S\nDo you want to stop playing? "),
            std::string::npos)
      << in_english.screen;
  EXPECT_NE(in_english.screen.find("Bye!"), std::string::npos);
  const Session switched = play_in(kItalian, "   BASTA\nY\nLINGUA EN\nY\n");
  EXPECT_NE(switched.screen.find("Vuoi smettere di giocare ? Y\nVuoi smettere di giocare ? "),
            std::string::npos)
      << switched.screen;
  EXPECT_NE(switched.screen.find("Do you want to stop playing? Y"), std::string::npos)
      << switched.screen;
}

}  // namespace
}  // namespace cunicolaria
