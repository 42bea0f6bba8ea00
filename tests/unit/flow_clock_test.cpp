// The watch's arithmetic, the cost of waiting, and which rooms are in the open air.
#include <gtest/gtest.h>

#include <string>

#include "story/world_numbers.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

using testing::AtFirstPrompt;
using testing::GameHarness;

TEST(FlowClockTest, TheWatchShowsHalfPastSevenLessTheMinutesLeftAndTakesNoTime) {
  GameHarness t{AtFirstPrompt{}};
  // Up to the 3500 minutes a restored file may hold, on a twelve-hour face.
  for (int left = 1; left <= 3500; ++left) {
    t.game.state.timer_1 = left;
    const int shown = 7 * 60 + 30 - left + 12 * 60 * 5;  // days later, the same time
    const int hours = (shown / 60 + 11) % 12 + 1;
    const std::string expected = "Sono le " + std::to_string(hours) + " e " +
                                 std::to_string(shown % 60) +
                                 " .\nIl sole tramonta alle sette e mezza...\n";
    ASSERT_EQ(t.run(31), expected) << left;
    ASSERT_EQ(t.game.state.timer_1, left + 1);
  }
  // At the far end of what a saved game holds, the watch gives its minute back no further.
  const struct {
    int left;
    const char* time;
    int after;
  } far[] = {{999'999'998, "Sono le 8 e 52 .", 999'999'999},
             {999'999'999, "Sono le 8 e 51 .", 999'999'999}};
  for (const auto& c : far) {
    t.game.state.timer_1 = c.left;
    EXPECT_EQ(t.run(31), std::string(c.time) + "\nIl sole tramonta alle sette e mezza...\n");
    EXPECT_EQ(t.game.state.timer_1, c.after);
  }
}

TEST(FlowClockTest, TheWatchMustBeCarriedOrLyingInTheRoom) {
  GameHarness t{AtFirstPrompt{}};
  t.game.location(kWatch) = 3;  // dropped in another room
  EXPECT_EQ(t.run(31), "Non hai l'orologio!\n");
  EXPECT_EQ(t.game.state.timer_1, 299);
  t.game.location(kWatch) = -kBenchSquare;  // fixed here is not lying here
  EXPECT_EQ(t.run(31), "Non hai l'orologio!\n");
  t.game.location(kWatch) = kBenchSquare;
  EXPECT_EQ(t.run(31), "Sono le 2 e 31 .\nIl sole tramonta alle sette e mezza...\n");
}

TEST(FlowClockTest, SpendingTimeNeverStopsARunningTimer) {
  struct {
    int timer_1, timer_2, after_1, after_2;
  } const cases[] = {
      {299, 0, 294, 0}, {6, 40, 1, 35},     {5, 5, 1, 1},
      {3, 2, 1, 1},     {1, 3500, 1, 3495}, {-4, -3, 1, -3},
  };
  for (const auto& c : cases) {
    GameHarness t{AtFirstPrompt{}};
    t.game.state.timer_1 = c.timer_1;
    t.game.state.timer_2 = c.timer_2;
    spend_time(t.game);
    EXPECT_EQ(t.game.state.timer_1, c.after_1) << c.timer_1;
    EXPECT_EQ(t.game.state.timer_2, c.after_2) << c.timer_2;
  }
}

// An action that spends more time than is left stops the clock at its last
// minute: the sun sets on the next tick, and the score counts what the action won.
TEST(FlowClockTest, LongActionsThatCrossTheSunsetEndOnTheNextTick) {
  const struct {
    const char* line;
    int room;
    int disk;          // where the floppy disk is
    int timer_1;       // at the prompt
    const char* keys;  // for the action's own waits
    const char* score;
  } cases[] = {
      // Three spendings from 13, past zero, and the kiss's wait for the space bar.
      {"BACIA RAGAZZA", kHill, kNotInPlay, 13, " ", "Il tuo punteggio è 15 \n"},
      // Five spendings from 26, to the last minute exactly.
      {"USA DISCHETTO", 29, kCarried, 26, "", "Il tuo punteggio è 16 \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    GameHarness t{AtFirstPrompt{}};
    t.game.state.room = c.room;
    t.game.location(kDisk) = c.disk;
    t.game.state.timer_1 = c.timer_1;
    const std::string reply =
        t.play(std::string(c.line) + "\n" + c.keys, [&] { t.game.read_and_run_command(); });
    EXPECT_FALSE(t.ended);
    EXPECT_EQ(t.game.state.timer_1, 1);
    EXPECT_EQ(t.game.state.signatures, 1);
    EXPECT_EQ(reply.find("tramontato"), std::string::npos);

    // The ending's three waits, and no to playing again.
    const std::string next = t.play("   n\n", [&] { t.game.turn_start(); });
    EXPECT_EQ(t.ended, GameEnd::Kind::stop);
    EXPECT_NE(next.find("\nIl sole è ormai tramontato!\n"), std::string::npos) << next;
    EXPECT_NE(next.find(std::string("\n") + c.score), std::string::npos) << next;
  }
}

TEST(FlowClockTest, OpenAirRooms) {
  GameHarness t{AtFirstPrompt{}};
  std::string open_air;
  for (int r = 0; r <= 42; ++r) {
    t.game.state.shown_room = r;
    outdoors_test(t.game);
    if (t.game.state.outdoors == 1) open_air += std::to_string(r) + " ";
  }
  EXPECT_EQ(open_air, "0 1 2 3 5 6 7 8 9 10 11 18 21 25 ");
}

}  // namespace
}  // namespace cunicolaria
