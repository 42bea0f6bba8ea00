// The story's names for objects and rooms against the built-in data: an edited or
// reordered object or room table shows here, before any scene goes astray.
#include "story/world_numbers.h"

#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"

namespace cunicolaria {
namespace {

using testing::GameHarness;

struct Named {
  const char* constant;
  int number;
  const char* word;  // a word its description in the data holds
};

#define NAMED(constant, word) \
  { #constant, constant, word }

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
      NAMED(kComputer, "computer"),
      NAMED(kAtriumNotice, "avviso"),
  };
  GameHarness h;
  for (const Named& n : objects) {
    SCOPED_TRACE(n.constant);
    ASSERT_LE(n.number, h.game.tables.object_count);
    EXPECT_NE(h.game.tables.object(n.number).description.find(n.word), std::string::npos)
        << "object " << n.number << " is \"" << h.game.tables.object(n.number).description << "\"";
  }
}

TEST(WorldNumbersTest, EveryRoomNameIsTheRoomOfThatNumber) {
  const Named rooms[] = {
      NAMED(kStreet, "via Istria"),       NAMED(kEntrance, "garitta"),
      NAMED(kSwitchboard, "centralino"),  NAMED(kRegistry, "segreteria"),
      NAMED(kHill, "collinetta"),         NAMED(kCarPark, "parcheggio"),
      NAMED(kBenchSquare, "spiazzo"),     NAMED(kBathroomCorridor, "corridoio"),
      NAMED(kSunkenCourtyard, "cortile"), NAMED(kProfessorsCorridor, "corridoio"),
      NAMED(kGardenPath, "sentiero"),     NAMED(kGentlemansRoom, "stanzino"),
      NAMED(kCorridorBelow, "corridoio"), NAMED(kClassroom, "aula"),
      NAMED(kChildClassroom, "aula"),     NAMED(kOsvaldoRoom, "aula"),
  };
  GameHarness h;
  for (const Named& n : rooms) {
    SCOPED_TRACE(n.constant);
    ASSERT_LE(n.number, h.game.tables.room_count);
    EXPECT_NE(h.game.tables.room(n.number).description.find(n.word), std::string::npos)
        << "room " << n.number << " is \"" << h.game.tables.room(n.number).description << "\"";
  }
}

#undef NAMED

}  // namespace
}  // namespace cunicolaria
