// The score and its ratings, the play-again question, quitting and victory.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "console/utf8.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

using testing::AtFirstPrompt;
using testing::GameHarness;

// Puts a game at its first prompt, calls an ending or the score report on it, and compares the
// printed text with what is expected. The report works from the game's state alone, so its tests
// set signatures, second timer, shown room and object locations by hand first. The ending tests
// type the answers instead and then look at `ended`, which tells a restart from a stop and stays
// empty while the game goes on.
struct ScoreCase {
  int signatures;
  bool romolo_arrived;
  bool in_room_1;
  int carried;  // how many of objects 2 to 42 are carried
  const char* expected;
};

// Most rows come in pairs one point apart, the last score of one rating and the first of the next:
// 349 and 350, 409 and 410, up to 1099 and 1100.
TEST(FlowScoreTest, ScoreAndRatingAtEveryBoundary) {
  // The rows fit ten times the square of the signatures, nine more per signature once Romolo is
  // there, one per object carried, and 38 off in room 1. Seven signatures with Romolo, room 1 and
  // 35 objects give 490 + 63 + 35 - 38 = 550.
  const ScoreCase cases[] = {
      {0, false, true, 3, "Il tuo punteggio è -35 \nUn disastro.\n"},
      {0, false, false, 0, "Il tuo punteggio è 0 \nUn disastro.\n"},
      {6, false, true, 27, "Il tuo punteggio è 349 \nUn disastro.\n"},
      {6, false, true, 28, "Il tuo punteggio è 350 \nUn mezzo disastro.\n"},
      {6, false, false, 4, "Il tuo punteggio è 364 \nUn mezzo disastro.\n"},
      {6, true, true, 33, "Il tuo punteggio è 409 \nUn mezzo disastro.\n"},
      {6, true, true, 34, "Il tuo punteggio è 410 \nNon hai combinato molto.\n"},
      {7, true, true, 34, "Il tuo punteggio è 549 \nNon hai combinato molto.\n"},
      {7, true, true, 35, "Il tuo punteggio è 550 \nQuasi accettabile...\nQuasi.\n"},
      {8, false, false, 19, "Il tuo punteggio è 659 \nQuasi accettabile...\nQuasi.\n"},
      {8, false, false, 20, "Il tuo punteggio è 660 \nBuonino...\n"},
      {9, true, false, 8, "Il tuo punteggio è 899 \nBuonino...\n"},
      {9, true, false, 9, "Il tuo punteggio è 900 \nBuono.\n"},
      {10, true, false, 9, "Il tuo punteggio è 1099 \nBuono.\n"},
      {10, true, false, 10, "Il tuo punteggio è 1100 \nCe l'avevi quasi fatta...\n"},
      {11, true, false, 0, "Il tuo punteggio è 1309 \nCe l'avevi quasi fatta...\n"},
      {12, true, false, 5, "Il tuo punteggio è 1553 \nCe l'avevi quasi fatta...\n"},
  };
  for (const ScoreCase& c : cases) {
    GameHarness t{AtFirstPrompt{}};
    State& s = t.game.state;
    for (int k = 2; k <= 42; ++k) s.location[k] = k % 2 == 0 ? 5 : -5;  // lying or fixed: no count
    // Overwrites the first `carried` places from object 2 on, so it has to follow the loop that
    // puts everything down.
    for (int k = 2; k < 2 + c.carried; ++k) s.location[k] = kCarried;
    s.location[1] = kCarried;   // the petition never counts
    s.location[43] = kCarried;  // nor does the last object
    s.signatures = c.signatures;
    s.timer_2 = c.romolo_arrived ? 3490 : 0;
    // The penalty follows the shown room; `room` itself is left alone here.
    s.shown_room = c.in_room_1 ? 1 : 11;
    score_report(t.game);
    EXPECT_EQ(t.take_output(), std::string("\n") + c.expected) << c.expected;
  }
}

// Five signatures give 250 and the five objects carried at the start give 5. Romolo would add 45,
// and as 300 is still a disaster, only the number can reveal him counted too early.
TEST(FlowScoreTest, RomoloCountsOnlyOnceHeHasArrived) {
  GameHarness t{AtFirstPrompt{}};
  t.game.state.signatures = 5;
  t.game.state.timer_2 = 50;  // the call made, Romolo still on his way
  score_report(t.game);
  EXPECT_EQ(t.take_output(), "\nIl tuo punteggio è 255 \nUn disastro.\n");
}

TEST(FlowEndingsTest, QuittingAsksAndDecliningGoesOn) {
  GameHarness t{AtFirstPrompt{}};
  // Neither an unknown word nor an empty line counts as an answer: the question comes back,
  // without the blank line that precedes the first one.
  EXPECT_EQ(t.run(108, "forse\n\nno\n"),
            "\nVuoi smettere di giocare ? forse\n"
            "Vuoi smettere di giocare ? \n"
            "Vuoi smettere di giocare ? no\n");
  EXPECT_FALSE(t.ended);
  EXPECT_EQ(t.run(108, "Si\n"),
            "\nVuoi smettere di giocare ? Si\n"
            "\nIl tuo punteggio è 5 \nUn disastro.\n\n\nCiao!\n\n");
  EXPECT_EQ(t.ended, GameEnd::Kind::stop);
}

TEST(FlowEndingsTest, PlayAgainQuestionRestartsOrSaysGoodbye) {
  GameHarness yes{AtFirstPrompt{}};
  EXPECT_EQ(yes.play("x\ns\n", [&] { play_again_question(yes.game); }),
            "\n\nVuoi giocare ancora ? x\nVuoi giocare ancora ? s\n");
  EXPECT_EQ(yes.ended, GameEnd::Kind::restart);

  // A second game, because the first has already ended in a restart.
  GameHarness no{AtFirstPrompt{}};
  EXPECT_EQ(no.play("N\n", [&] { play_again_question(no.game); }),
            "\n\nVuoi giocare ancora ? N\n\n\nCiao!\n\n");
  EXPECT_EQ(no.ended, GameEnd::Kind::stop);
}

TEST(FlowEndingsTest, VictoryTellsTheStoryAndStopsWithoutAScore) {
  GameHarness t{AtFirstPrompt{}};
  const std::string text = t.play("\nx ", [&] { victory_ending(t.game); });
  EXPECT_EQ(t.ended, GameEnd::Kind::stop);
  const std::string opening = "Il preside strabuzza gli occhi.\n<";
  // Searching backwards from position 0 can match only at the very start, so this is a "begins
  // with" test.
  EXPECT_EQ(text.rfind(opening, 0), 0u) << text;
  EXPECT_NE(text.find(">.\n"), std::string::npos);
  EXPECT_NE(text.find("\n\nSaluti deferente e scendi giù nel piazzale.\n\n"
                      "- Premi <spazio> per continuare -\n\n"),
            std::string::npos);
  const std::string closing =
      "\nComplimenti: qui finisce gloriosamente la tua avventura.\n\nCiao.\n";
  // Stops the test here if the text is too short, since the subtraction below would wrap around
  // and `substr` would throw.
  ASSERT_GE(text.size(), closing.size());
  EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
  EXPECT_EQ(text.find("punteggio"), std::string::npos);

  // Three lines before the pause, four after it, none past column 80.
  const std::size_t pause = text.find("- Premi");
  const std::string before = text.substr(0, text.find("\n\nSaluti"));
  // 35 is the length of the pause line with its two line ends, so the count starts at the first
  // line after it.
  const std::string after = text.substr(pause + 35, text.find("\n\nComplimenti") - (pause + 35));
  // The cut drops the last line's own line end, so two line ends mean three lines.
  EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), 2) << before;
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 3) << after;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Counts characters, not bytes: an accented letter such as the ù of "giù" takes two bytes but
    // one column.
    EXPECT_LE(utf8::length(line), 80u) << line;
  }
}

}  // namespace
}  // namespace cunicolaria
