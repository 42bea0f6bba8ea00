// Playing again starts the program over: each new game is the same fresh game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/session.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

// Saves every file it is given, in order.
class SaveLog : public MemoryFiles {
 public:
  std::string save(const std::string& name, std::string_view bytes) override {
    saved.emplace_back(bytes);
    return MemoryFiles::save(name, bytes);
  }
  std::vector<std::string> saved;
};

TEST(FlowRestartTest, EveryRestartGivesTheSameFreshGame) {
  // ESAMINA alone goes straight to the play-again question here.
  StoryBindings story = story_bindings();
  story.routines[4] = [](Game& g) { play_again_question(g); };

  constexpr int kGames = 40;
  std::string keys;
  for (int i = 0; i < kGames; ++i) {
    // A save at the first prompt, then a walk, some of the afternoon, the
    // emergency screen, VAI and a restore, before playing again.
    keys += "   SALVA\nS\nASPETTA\nZ\n VAI\nLASCIA BIGLIETTO\nESAMINA\nsi\n";
  }
  keys += "   SALVA\n";
  StringInput in(keys);
  StringOutput out;
  SaveLog files;
  PlainConsole console(in, out, files);
  EXPECT_EQ(play(console, story, builtin_data()), 0);

  ASSERT_EQ(files.saved.size(), static_cast<std::size_t>(kGames + 1));
  for (const std::string& file : files.saved) EXPECT_EQ(file, files.saved.front());

  // Every game shows exactly the same screens as the first.
  const std::string start = "\f\nUn attimo di pazienza...";
  std::vector<std::string> games;
  for (std::size_t pos = out.text.find(start); pos != std::string::npos;) {
    const std::size_t next = out.text.find(start, pos + 1);
    games.push_back(out.text.substr(pos, next == std::string::npos ? next : next - pos));
    pos = next;
  }
  ASSERT_EQ(games.size(), static_cast<std::size_t>(kGames + 1));
  for (int i = 1; i < kGames; ++i) EXPECT_EQ(games[i], games[0]) << "game " << i;
  EXPECT_NE(games[0].find("Vuoi giocare ancora ? si\n"), std::string::npos);
}

// What the saved game leaves out goes too: the card shown to the officer and the
// girl's smile start afresh, so a new afternoon cannot walk through the gate.
TEST(FlowRestartTest, ARestartForgetsTheCardShownAndTheGirlsSmile) {
  // ESAMINA alone goes straight to the play-again question here.
  StoryBindings story = story_bindings();
  story.routines[4] = [](Game& g) { play_again_question(g); };
  const struct {
    const char* what;
    const char* restart;  // typed at the officer, the card shown
  } cases[] = {{"the insult", "CRETINO\n"}, {"playing again", "ESAMINA\nsi\n"}};

  // Past the title, up the hill to ask the girl once, down and out to the officer.
  const std::string to_the_gate = "   A\nCHIEDI FIRMA\nB\nS\nO\nS\n";
  const std::string smile =
      "Cosa devo fare ? CHIEDI FIRMA\n\nLa ragazzina si limita a sorridere.\n";
  const std::string stopped =
      "Cosa devo fare ? N\n\nIl poliziotto ti ferma con un gesto solenne. Non puoi passare!\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StringInput in(to_the_gate + "MOSTRA TESSERINO\n" + c.restart + to_the_gate + "N\n");
    StringOutput out;
    MemoryFiles files;
    PlainConsole console(in, out, files);
    EXPECT_EQ(play(console, story, builtin_data()), 0);

    const std::string loading = "Un attimo di pazienza...";
    const std::size_t second_game = out.text.find(loading, out.text.find(loading) + 1);
    ASSERT_NE(second_game, std::string::npos);
    const std::string first = out.text.substr(0, second_game);
    const std::string second = out.text.substr(second_game);
    EXPECT_NE(first.find(smile), std::string::npos);
    EXPECT_NE(first.find("Cosa devo fare ? MOSTRA TESSERINO\n"), std::string::npos);
    EXPECT_NE(second.find(smile), std::string::npos) << second;
    EXPECT_NE(second.find(stopped), std::string::npos) << second;
  }
}

}  // namespace
}  // namespace cunicolaria
