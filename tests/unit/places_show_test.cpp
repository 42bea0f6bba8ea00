// The scenes whose order matters beyond the printed text: the noughts-and-crosses
// show (a clear before each board, a pause after it), the gate's trap that a shown
// card does not spare, and a magazine cycle restored from an odd saved value.
#include <gtest/gtest.h>

#include <string>

#include "story/world_numbers.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

using testing::GameHarness;

// A plain console that writes its pauses into the screen text.
class PausesShown : public PlainConsole {
 public:
  PausesShown(Input& in, StringOutput& out, FileStore& files)
      : PlainConsole(in, out, files), out_(out) {}
  void pause(int units) override { out_.text += "[pause " + std::to_string(units) + "]"; }

 private:
  StringOutput& out_;
};

TEST(PlacesShowTest, NoughtsAndCrossesClearsBeforeEachBoardAndPausesAfterIt) {
  StringInput in("GIOCA\n");
  StringOutput out;
  MemoryFiles files;
  PausesShown console(in, out, files);
  Screen screen(console);
  Game game(screen, story_bindings(), builtin_data());
  game.load_tables();
  game.state.room = kStreet;
  out.text.clear();
  ASSERT_TRUE(game.read_and_run_command());
  const std::string show = out.text.substr(out.text.find("GIOCA\n\n") + 7);
  const std::string expected =
      "\f\n  X\n[pause 2]"
      "\fO\n  X\n[pause 2]"
      "\fO X\n  X\n[pause 2]"
      "\fO X\n  X\n  O\n[pause 2]"
      "\fO X\n  X\nX O\n[pause 2]"
      "\fO X O\n  X\nX O\n[pause 2]"
      "\fO X O\nX X\nX O\n[pause 2]"
      "\fO X O\nX X O\nX O\n[pause 2]"
      "\fO X O\nX X O\nX O X\n[pause 2]"
      "\nSei gentile, a darmi il permesso di giocare: mi diverto così tanto!\n\n";
  EXPECT_EQ(show, expected);
  EXPECT_EQ(game.state.room, 1);
}

TEST(PlacesShowTest, ACardLeftOnTheHillTrapsThePlayerEvenAfterShowingIt) {
  // The flag survives a restore; the card's place is what the officer goes by.
  GameHarness h;
  h.game.state.room = kStreet;
  h.game.state.card_shown = 1;
  h.game.location(kIdentityCard) = kHill;
  h.in.type("N\n");
  EXPECT_THROW(h.game.read_and_run_command(), EndOfInput);
  EXPECT_NE(h.out.text.find("Il poliziotto non ti fa passare: hai perso il tesserino!\n"
                            "Sei in trappola: non potrai entrare mai più alla Scardavilla.\n"
                            "\n- Premi <spazio> per continuare -"),
            std::string::npos)
      << h.out.text;
  EXPECT_EQ(h.game.state.room, 1);
}

TEST(PlacesShowTest, AMagazineCountFromASavedGameOutsideTheCycle) {
  struct Case {
    int before;
    int after;
    const char* first_line;  // the article's heading, or the closing line alone
  };
  const Case cases[] = {
      {0, 1, "EDITORIALE\n"},
      {3, 1, "EDITORIALE\n"},
      {7, 8, "\nEccetera, eccetera, eccetera.\n\n"},
      {-5, -4, "\nEccetera, eccetera, eccetera.\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    GameHarness h;
    h.game.state.room = 41;
    h.game.state.article = c.before;
    const std::string reply = h.type("LEGGI RIVISTA").reply;
    EXPECT_EQ(reply.rfind(c.first_line, 0), 0u) << reply;
    EXPECT_EQ(h.game.state.article, c.after);
  }
}

}  // namespace
}  // namespace cunicolaria
