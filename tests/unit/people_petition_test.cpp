// The petition: the dean's check at every count that matters, and the two
// gifts handed over the ways the transcripts do not walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/world_numbers.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

using testing::GameHarness;

constexpr const char* kExitLine =
    "Scendi le scale frastornato, esci all'aria aperta e respiri a pieni polmoni.\n";

struct DeanCase {
  int signatures;
  std::string reply;  // for twelve: how the reply begins
};

TEST(PeoplePetitionTest, TheDeanAcceptsExactlyTwelve) {
  const std::string mocking = "<Mi prendi in giro, ragazzo? Fila un po'>\nfa il preside.\n";
  const std::string laughing = "<Har, har, har!>, ride il preside.\n";
  const std::vector<DeanCase> cases = {
      {0, mocking + kExitLine},
      {1, mocking + kExitLine},
      {5, laughing + "<Ci sono solo 5 firme!>\n" + kExitLine},
      {11, laughing + "<Ci sono solo 11 firme!>\n" + kExitLine},
      {12, "Il preside strabuzza gli occhi.\n"},
      {13, kExitLine},
  };
  for (const char* line : {"MOSTRA PETIZIONE", "LASCIA PETIZIONE"}) {
    for (const DeanCase& c : cases) {
      SCOPED_TRACE(std::string(line) + " with " + std::to_string(c.signatures));
      GameHarness h;
      h.game.state.room = 13;
      h.game.state.signatures = c.signatures;
      if (c.signatures == 12) {
        h.in.type(std::string(line) + "\n ");  // the space for the ending's pause
        try {
          h.game.read_and_run_command();
          ADD_FAILURE() << "the victory ending came back to the turn";
        } catch (const GameEnd& end) {
          EXPECT_EQ(end.kind, GameEnd::Kind::stop);
        }
        const std::string reply = h.out.text.substr(h.out.text.find("\n\n") + 2);
        EXPECT_EQ(reply.substr(0, c.reply.size()), c.reply);
        EXPECT_EQ(reply.find("punteggio"), std::string::npos);  // no score after a victory
        continue;
      }
      EXPECT_EQ(h.type(line).reply, c.reply);
      EXPECT_EQ(h.game.state.room, 11);
      EXPECT_EQ(h.game.state.signatures, c.signatures);
      EXPECT_TRUE(h.game.carried(kPetition));
    }
  }
}

TEST(PeoplePetitionTest, TheMealTicketShownAndTheManualLeftInThePockets) {
  GameHarness h;
  h.game.location(kMealTicket) = kCarried;
  h.game.location(kManual) = kCarried;
  h.game.state.room = kGardenPath;
  EXPECT_EQ(h.type("OFFRI BUONO").reply,
            "<Grazie mille>, fa il fuoricorso afferrando prontamente il buono.\n");
  EXPECT_EQ(h.game.location(kMealTicket), kNotInPlay);
  EXPECT_EQ(h.game.state.signatures, 0);  // he signs when asked, not before
  EXPECT_EQ(h.type("MOSTRA PETIZIONE").reply.substr(0, 1), "<");
  EXPECT_EQ(h.game.state.signatures, 1);
  EXPECT_EQ(h.game.location(kPerpetualStudent), kNotInPlay);
  EXPECT_EQ(h.type("PARLA FUORICORSO").reply, "Qui non ne vedo.\n");

  h.game.state.room = kOsvaldoRoom;
  EXPECT_EQ(h.type("VUOTA TASCHE").reply,
            "Osvaldo prende il libro, firma la petizione e se ne va avvilitissimo.\n");
  EXPECT_EQ(h.game.location(kManual), kNotInPlay);
  EXPECT_EQ(h.game.location(kOsvaldo), kNotInPlay);
  EXPECT_EQ(h.game.location(kWatch), kOsvaldoRoom);
  EXPECT_TRUE(h.game.carried(kPetition));
  EXPECT_EQ(h.game.state.signatures, 2);
  EXPECT_EQ(h.type("CHIEDI FIRMA").reply, "");  // he has gone
}

TEST(PeoplePetitionTest, TheManualReachesNobodyOnceOsvaldoHasGone) {
  GameHarness h;
  h.game.state.room = kOsvaldoRoom;
  h.game.location(kManual) = kCarried;
  h.game.location(kOsvaldo) = kNotInPlay;
  EXPECT_EQ(h.type("LASCIA LIBRO").reply, "");
  EXPECT_EQ(h.game.location(kManual), kCarried);
  EXPECT_EQ(h.type("SVUOTA TASCHE").reply, "");
  EXPECT_EQ(h.game.location(kManual), 39);  // dropped with the rest, and it stays
  EXPECT_EQ(h.game.state.signatures, 0);
}

}  // namespace
}  // namespace cunicolaria
