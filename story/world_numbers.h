// The numbers by which the story names the objects and places of the built-in
// data: an object's number is its place in the object table, a room's its place
// in the room table. Kept here once, so that no two files can disagree.
#pragma once

namespace cunicolaria {

// Objects.
constexpr int kPetition = 1;
constexpr int kDean = 2;
constexpr int kButterflyNet = 3;
constexpr int kGentleman = 4;
constexpr int kPoliceOfficer = 5;
constexpr int kDrinkingFountain = 6;
constexpr int kBarTelephone = 7;
constexpr int kBottleOpener = 8;
constexpr int kFootball = 9;
constexpr int kStone = 10;
constexpr int kRubberBand = 11;
constexpr int kTramTicket = 12;
constexpr int kToken = 13;
constexpr int kCoin = 14;
constexpr int kProfessor = 15;
constexpr int kManual = 16;
constexpr int kStaffMember = 17;
constexpr int kCashier = 18;
constexpr int kBarman = 19;
constexpr int kGirl = 20;  // the red-haired girl on the hill
constexpr int kOperator = 21;
constexpr int kChild = 22;  // the crying child
constexpr int kIdentityCard = 23;
constexpr int kMealTicket = 24;
constexpr int kCardPlayers = 25;
constexpr int kDisk = 26;
constexpr int kPerpetualStudent = 27;
constexpr int kOsvaldo = 28;
constexpr int kFinalYearStudents = 29;
constexpr int kOutOfTownStudent = 30;
constexpr int kMagazine = 31;
constexpr int kMoney = 32;
constexpr int kCat = 33;
constexpr int kAssistant = 34;
constexpr int kWatch = 35;
constexpr int kRomolo = 36;
constexpr int kNina = 37;
constexpr int kCanteenNotice = 38;
constexpr int kPaperBag = 39;
constexpr int kBarNotice = 40;
constexpr int kPerfumedNote = 41;
constexpr int kComputer = 42;
constexpr int kAtriumNotice = 43;

// Rooms.
constexpr int kStreet = 1;    // outside the gate, where the officer stands
constexpr int kEntrance = 2;  // inside the gate
constexpr int kSwitchboard = 4;
constexpr int kRegistry = 5;
constexpr int kHill = 7;
constexpr int kCarPark = 10;
constexpr int kBenchSquare = 11;  // where the game begins
constexpr int kBathroomCorridor = 17;
constexpr int kSunkenCourtyard = 18;
constexpr int kProfessorsCorridor = 20;
constexpr int kGardenPath = 21;
constexpr int kGentlemansRoom = 25;
constexpr int kCorridorBelow = 33;
constexpr int kClassroom = 35;  // where the kiss leaves the player
constexpr int kChildClassroom = 37;
constexpr int kOsvaldoRoom = 39;

}  // namespace cunicolaria
