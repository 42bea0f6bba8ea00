// The petition: the dean's check at every count that matters, the two gifts
// handed over the ways the transcripts do not walk, and what is handed over or
// asked for with the thing lying on the floor or the child in her second room.
#include <gtest/gtest.h>

#include <string>
#include <utility>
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

struct FloorCase {
  std::string what;
  int room;
  std::vector<std::pair<int, int>> moved;  // object, location before the command
  std::string line;
  std::string reply;
  std::vector<std::pair<int, int>> after;  // object, location after the command
  int signatures;                          // after the command
};

TEST(PeoplePetitionTest, HandOversFromTheFloorAndTheChildsSecondRoom) {
  const std::string thanks = "<Grazie mille>, fa il fuoricorso afferrando prontamente il buono.\n";
  const std::string osvaldo =
      "Osvaldo prende il libro, firma la petizione e se ne va avvilitissimo.\n";
  const std::string no_token = "Serve un gettone.\n";
  const std::vector<FloorCase> cases = {
      // What lies at the player's feet is his to give, as what he carries is.
      {"the meal ticket lying in room 21",
       kGardenPath,
       {{kMealTicket, kGardenPath}},
       "LASCIA BUONO",
       thanks,
       {{kMealTicket, kNotInPlay}},
       0},
      {"the manual lying in room 39, left",
       kOsvaldoRoom,
       {{kManual, kOsvaldoRoom}},
       "LASCIA LIBRO",
       osvaldo,
       {{kManual, kNotInPlay}, {kOsvaldo, kNotInPlay}},
       1},
      {"the manual lying in room 39, shown",
       kOsvaldoRoom,
       {{kManual, kOsvaldoRoom}},
       "MOSTRA LIBRO",
       osvaldo,
       {{kManual, kNotInPlay}, {kOsvaldo, kNotInPlay}},
       1},
      // Leaving the petition in Nina's room shows it to her, and she signs.
      {"Nina on a first LASCIA PETIZIONE",
       14,
       {},
       "LASCIA PETIZIONE",
       "<Se è per una giusta causa, firmo volentieri>, dice Nina, e in fondo alla\n"
       "petizione scrive il suo nome con una calligrafia da prima della classe.\n",
       {{kPetition, kCarried}, {kNina, -14}},
       1},
      // The child, kissed into room 37, is consoled and asked there as in room 5.
      {"the child consoled in room 37",
       kChildClassroom,
       {{kChild, -kChildClassroom}},
       "CONSOLA BAMBINA",
       "E' una matricola ingenua, ancora spaesata tra viali, aule e sportelli chiusi.\n"
       "Poverina, presto si abituerà anche lei alla dura vita della Scardavilla.\n"
       "La consoli come puoi; lei firma la petizione e se ne va fischiettando.\n",
       {{kChild, kNotInPlay}},
       1},
      {"the child asked in room 37",
       kChildClassroom,
       {{kChild, -kChildClassroom}},
       "CHIEDI FIRMA",
       "La bimba continua a piangere disperatamente.\n",
       {{kChild, -kChildClassroom}},
       0},
      // A telephone takes a token from the hand only; the operator hands it back.
      {"the bar's telephone, the token on the floor",
       27,
       {{kToken, 27}, {kCoin, kNotInPlay}},
       "USA TELEFONO",
       no_token,
       {{kToken, 27}},
       0},
      {"the booth's telephone, the token on the floor",
       42,
       {{kToken, 42}, {kCoin, kNotInPlay}},
       "TELEFONA",
       no_token,
       {{kToken, 42}},
       0},
      {"the token dropped in room 4",
       kSwitchboard,
       {{kToken, kSwitchboard}, {kCoin, kNotInPlay}},
       "PRENDI GETTONE",
       "Il centralinista ti porge il gettone con un sorriso triste: <E' l'ultimo>.\n",
       {{kToken, kCarried}, {kCoin, kNotInPlay}},
       0},
  };
  for (const FloorCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness h;
    h.game.state.room = c.room;
    for (const auto& [object, where] : c.moved) h.game.location(object) = where;
    EXPECT_EQ(h.type(c.line).reply, c.reply);
    for (const auto& [object, where] : c.after) EXPECT_EQ(h.game.location(object), where) << object;
    EXPECT_EQ(h.game.state.signatures, c.signatures);
    EXPECT_EQ(h.game.state.timer_2, 0);  // no call was made
  }
}

}  // namespace
}  // namespace cunicolaria
