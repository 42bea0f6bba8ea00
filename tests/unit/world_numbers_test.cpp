// The story's names for objects and rooms against the built-in data: an edited or
// reordered object or room table shows here, before any scene goes astray.
#include "story/world_numbers.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

using testing::GameHarness;

// One expected object: the constant's spelling for failure messages, its value to look up in the
// tables, and the word to find there.
struct Named {
  const char* constant;
  int number;
  const char* word;  // a word its description in the data holds, and no other's
};

// The # turns the argument into text as written, while its second use gives the value, so label
// and number can't disagree: NAMED(kDean, "preside") becomes { "kDean", kDean, "preside" }.
#define NAMED(constant, word) \
  { #constant, constant, word }

// Several rooms share a description ("in un corridoio"): their exits tell them apart.
struct NamedRoom {
  const char* constant;
  int number;
  // Need not be unique, unlike the word of an object: "corridoio" and "aula" each stand for three
  // rooms below.
  const char* word;
  // Compared whole with the room's exits in the data, so a single changed digit fails the test.
  const char* exits;
};

#define NAMED_ROOM(constant, word, exits) \
  { #constant, constant, word, exits }

// Checks each listed name both ways: its word must occur in the description of its own object and
// in no other object's. A new object whose description reuses a listed word fails here too, even
// if it has no name in the list.
TEST(WorldNumbersTest, EveryObjectNameIsTheObjectOfThatNumber) {
  const Named objects[] = {
      NAMED(kPetition, "petizione"),
      NAMED(kDean, "preside"),
      NAMED(kButterflyNet, "farfalle"),
      NAMED(kGentleman, "distinto signore"),
      NAMED(kPoliceOfficer, "poliziotto"),
      NAMED(kDrinkingFountain, "fontanella"),
      NAMED(kBarTelephone, "telefono a gettone"),
      NAMED(kBottleOpener, "stappabottiglie"),
      NAMED(kFootball, "pallone"),
      NAMED(kStone, "sasso"),
      NAMED(kRubberBand, "elastico"),
      NAMED(kTramTicket, "biglietto del tram"),
      NAMED(kToken, "gettone del telefono"),
      NAMED(kCoin, "moneta"),
      NAMED(kProfessor, "professore"),
      NAMED(kManual, "manuale"),
      NAMED(kStaffMember, "personale non docente"),
      NAMED(kCashier, "cassiera"),
      NAMED(kBarman, "barista"),
      NAMED(kGirl, "capelli rossi"),
      NAMED(kOperator, "centralinista"),
      NAMED(kChild, "bimba"),
      NAMED(kIdentityCard, "tesserino"),
      NAMED(kMealTicket, "buono pasto"),
      NAMED(kCardPlayers, "tresette"),
      NAMED(kDisk, "disco"),
      NAMED(kPerpetualStudent, "fuoricorso"),
      NAMED(kOsvaldo, "Osvaldo"),
      NAMED(kFinalYearStudents, "ultimo anno"),
      NAMED(kOutOfTownStudent, "fuorisede"),
      NAMED(kMagazine, "rivista"),
      NAMED(kMoney, "duemila lire"),
      NAMED(kCat, "gatto"),
      NAMED(kAssistant, "assistente"),
      NAMED(kWatch, "orologio"),
      NAMED(kRomolo, "Romolo"),
      NAMED(kNina, "Nina"),
      NAMED(kCanteenNotice, "cartello sulla porta"),
      NAMED(kPaperBag, "sacchetto"),
      NAMED(kBarNotice, "cartello appeso"),
      NAMED(kPerfumedNote, "foglietto"),
      NAMED(kComputer, "computer surriscaldato"),
      NAMED(kAtriumNotice, "avviso"),
  };
  GameHarness h;
  for (const Named& n : objects) {
    // Adds the constant's name to any failure in this pass, since the messages below give only
    // numbers and texts.
    SCOPED_TRACE(n.constant);
    // An ASSERT, not an EXPECT: a number past the end of the table ends the test before it is used
    // for a lookup.
    ASSERT_LE(n.number, h.game.tables.object_count);
    EXPECT_NE(h.game.tables.object(n.number).description.find(n.word), std::string::npos)
        << "object " << n.number << " is \"" << h.game.tables.object(n.number).description << "\"";
    // Objects count from 1, so the last is object_count itself. The search is for a case-sensitive
    // substring: "disco" would also be found in "discorso", so a listed word must not occur even
    // inside a longer one.
    for (int other = 1; other <= h.game.tables.object_count; ++other) {
      if (other == n.number) continue;
      EXPECT_EQ(h.game.tables.object(other).description.find(n.word), std::string::npos)
          << "\"" << n.word << "\" names object " << other << " too";
    }
  }
}

// No search through the other rooms here, as descriptions may repeat; the word and the exact exits
// together identify the room.
TEST(WorldNumbersTest, EveryRoomNameIsTheRoomOfThatNumber) {
  const NamedRoom rooms[] = {
      NAMED_ROOM(kStreet, "via Istria", "020000000000"),
      NAMED_ROOM(kEntrance, "garitta", "000103000000"),
      NAMED_ROOM(kSwitchboard, "centralino", "000008000300"),
      NAMED_ROOM(kRegistry, "segreteria", "060000000000"),
      NAMED_ROOM(kHill, "collinetta", "000600000011"),
      NAMED_ROOM(kCarPark, "parcheggio", "260900000000"),
      NAMED_ROOM(kBenchSquare, "spiazzo", "000312140718"),
      NAMED_ROOM(kBathroomCorridor, "corridoio", "191518160000"),
      NAMED_ROOM(kSunkenCourtyard, "cortile", "200024171100"),
      NAMED_ROOM(kProfessorsCorridor, "corridoio", "221823190000"),
      NAMED_ROOM(kGardenPath, "sentiero", "000026000019"),
      NAMED_ROOM(kGentlemansRoom, "stanzino", "002400000000"),
      NAMED_ROOM(kCorridorBelow, "corridoio", "322930311934"),
      NAMED_ROOM(kClassroom, "aula", "000034000000"),
      NAMED_ROOM(kChildClassroom, "aula", "380000000000"),
      NAMED_ROOM(kOsvaldoRoom, "aula", "003400000000"),
  };
  GameHarness h;
  for (const NamedRoom& n : rooms) {
    SCOPED_TRACE(n.constant);
    // Stops the test before a lookup past the last room, as for the objects.
    ASSERT_LE(n.number, h.game.tables.room_count);
    EXPECT_NE(h.game.tables.room(n.number).description.find(n.word), std::string::npos)
        << "room " << n.number << " is \"" << h.game.tables.room(n.number).description << "\"";
    EXPECT_EQ(h.game.tables.room(n.number).exits, n.exits) << "room " << n.number;
  }
}

#undef NAMED_ROOM
#undef NAMED

}  // namespace
}  // namespace cunicolaria
