// The gestures whose effects a transcript shows least well: the clock and the
// identity card around the kiss, and the cashier's one long line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "story/world_numbers.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

using testing::GameHarness;

TEST(PeopleConversationsTest, TheKissCostsFifteenMinutesAndLeavesADroppedCardWhereItLies) {
  GameHarness h;
  h.game.state.room = kHill;
  h.game.state.timer_1 = 200;
  h.game.state.timer_2 = 30;  // Romolo is on his way
  h.game.location(kIdentityCard) = 3;
  h.in.type("BACIA RAGAZZINA\nxy\n ");  // only the space ends the wait
  ASSERT_TRUE(h.game.read_and_run_command());
  EXPECT_EQ(h.out.text,
            "Cosa devo fare ? BACIA RAGAZZINA\n\n"
            "E' meraviglioso...\n\n"
            "- Premi <spazio> per continuare -\n\n"
            "Riprendi i sensi dopo qualche tempo. Non capisci bene dove sei.\n"
            "Non ricordi nulla. Hai i capelli scompigliati. Sei solo.\n");
  EXPECT_EQ(h.game.state.timer_1, 185);
  EXPECT_EQ(h.game.state.timer_2, 15);
  EXPECT_EQ(h.game.state.room, 35);
  EXPECT_EQ(h.game.state.signatures, 1);
  EXPECT_EQ(h.game.location(kGirl), kNotInPlay);
  EXPECT_EQ(h.game.location(kPerfumedNote), kCarried);
  EXPECT_EQ(h.game.location(kIdentityCard), 3);
}

TEST(PeopleConversationsTest, TheCashiersAnswerIsOneLongLineWrappedAt80Columns) {
  GameHarness h;
  h.game.state.room = 27;
  const std::string reply = h.type("PARLA CASSIERA").reply;
  std::string expected = "<Bla ";
  for (int i = 0; i < 200; ++i) expected += "bla ";
  expected += "bla.>, ti risponde.";
  ASSERT_EQ(expected.size(), 824u);

  std::string joined;
  std::istringstream lines(reply);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_LE(line.size(), 80u) << line;
    joined += line;
  }
  EXPECT_EQ(joined, expected);
  EXPECT_EQ(count, 11);  // 5 + 18 blas, then 20 a line, then the ending
  EXPECT_EQ(reply.back(), '\n');
}

}  // namespace
}  // namespace cunicolaria
