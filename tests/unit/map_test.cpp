// The player's map: the layout against the exits of the built-in data, the
// knowledge of a walk, and the list MAPPA prints.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/utf8.h"
#include "data/map_data.h"
#include "engine/map_view.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

using testing::GameHarness;

struct MapTest : ::testing::Test {
  MapTest() { layout = read_map_layout(map_data(), error); }
  const Tables& tables() { return harness.game.tables; }

  GameHarness harness;
  std::string error;
  MapLayout layout;
};

TEST_F(MapTest, EveryRoomIsNamedOnceAndPlacedOnAFloor) {
  ASSERT_EQ(error, "");
  std::set<std::string> names;
  for (int room = 1; room <= kMaxRooms; ++room) {
    const MapPlace& place = layout.places[room];
    EXPECT_EQ(place.placed, room <= tables().room_count) << "room " << room;
    if (!place.placed) continue;
    EXPECT_TRUE(names.insert(place.name).second) << place.name;
    EXPECT_NE(layout.floor(place.level), nullptr) << "room " << room;
    // "   N: " before an exit's name, " (sei qui)" after a room's.
    EXPECT_LE(utf8::length(place.name) + 10, 79u) << place.name;
  }
}

TEST_F(MapTest, EveryExitRunsTheWayItSaysButTheHillsStairs) {
  ASSERT_EQ(error, "");
  std::vector<std::string> crooked;
  for (const CrookedExit& exit : crooked_exits(layout, tables())) {
    crooked.push_back(std::to_string(exit.from) + " " +
                      std::string(kDirectionLetters[exit.direction]) + " " +
                      std::to_string(exit.to) + ": " + exit.why);
  }
  // The hill is up from the square and yet south of it lies the avenue, on the
  // ground floor: its stairs cannot change floor.
  EXPECT_EQ(crooked, (std::vector<std::string>{"7 B 11: up or down on the same floor",
                                               "11 A 7: up or down on the same floor"}));
}

TEST_F(MapTest, AFaultyLayoutSaysWhichLineAndWhy) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"floor 0 \"Terra\"\nroom 1 0 0 0 \"A\"\nroom 1 0 1 0 \"B\"\n",
       "line 3: the room is placed twice"},
      {"floor 0 \"Terra\"\nroom 1 0 0 0 \"A\"\nroom 2 0 1 0 \"A\"\n",
       "line 3: the name is already another room's"},
      {"floor 0 \"Terra\"\nroom 1 0 0 0 \"A\"\nroom 2 0 0 0 \"B\"\n",
       "line 3: the place is already another room's"},
      {"floor 0 \"Terra\"\nroom 1 1 0 0 \"A\"\n",
       "line 2: the room's floor is not declared above it"},
      {"floor 0 \"Terra\"\nfloor 1 \"Su\"\n", "line 2: the floors go from the top down"},
      {"# a comment\n\nroom 1 0 0 0 \"A\"\n", "line 3: the room's floor is not declared above it"},
      {"floor 0 \"Terra\"\nroom 51 0 0 0 \"A\"\n", "line 2: no such room number"},
      {"floor 0 \"Terra\"\nroom 1 0 0 \"A\"\n",
       "line 2: a room is: room NUMBER LEVEL COLUMN ROW \"Name\""},
      {"floor 0 \"Terra\"\nroom 1 0 0 0 \"A\" more\n",
       "line 2: a room is: room NUMBER LEVEL COLUMN ROW \"Name\""},
      {"floor 0 \"Terra\"\nroom 1 0 -1 0 \"A\"\n", "line 2: a column and a row run from 0 to 20"},
      {"floor 0 \"Terra\"\nroom 1 0 0 0 \"\"\n", "line 2: a name has 1 to 48 characters"},
      {"piano 0 \"Terra\"\n", "line 1: a line begins with floor, room or #"},
  };
  for (const auto& c : cases) {
    std::string why;
    read_map_layout(c.text, why);
    EXPECT_EQ(why, c.error) << c.text;
  }
}

TEST_F(MapTest, AWalkVisitsRoomsAndTakesOnlyTheExitsWalked) {
  MapKnowledge known;
  known.turn_started(11, 0, tables());   // the first turn
  known.turn_started(3, 2, tables());    // S
  known.turn_started(3, 1, tables());    // N, refused: no exit from 3 to itself
  known.turn_started(11, 1, tables());   // N back to the square
  known.turn_started(3, 2, tables());    // S again: the same exit, kept once
  known.turn_started(33, 23, tables());  // carried off by the story, not walked
  known.turn_started(34, 6, tables());   // B
  known.turn_started(35, 0, tables());   // a game taken back or resumed here
  EXPECT_EQ(known.visited_count(), 5);
  EXPECT_TRUE(known.visited(33) && known.visited(35) && !known.visited(12));
  EXPECT_EQ(known.exits(), (std::vector<TakenExit>{{11, 2, 3}, {3, 1, 11}, {33, 6, 34}}));
}

TEST_F(MapTest, KnowledgeComesBackFromItsTextAndNothingElse) {
  MapKnowledge known;
  for (const auto& [room, verb] : {std::pair{11, 0}, {12, 3}, {13, 5}, {12, 6}}) {
    known.turn_started(room, verb, tables());
  }
  EXPECT_EQ(known.text(), "1 R 11 12 13 X 11 3 12 12 5 13 13 6 12");
  const std::optional<MapKnowledge> back = MapKnowledge::from_text(known.text(), tables());
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == known);
  EXPECT_TRUE(MapKnowledge::from_text("1 R X", tables()));

  for (const char* refused : {
           "",                   // nothing
           "2 R 11 X",           // another format
           "1 R 11",             // no exits part
           "1 R 11 43 X",        // no such room
           "1 R 0 X",            // no room 0
           "1 R 11 3 X 11 1 3",  // north from the square is no exit
           "1 R 11 X 11 2 3",    // to a room not visited
           "1 R 11 3 X 11 2",    // an exit cut short
           "1 R 11 3 X 11 7 3",  // no such direction
           "1 R  11 X",          // two blanks
           "1 R 11 X ",          // a blank at the end
           "1 R 0011 X",         // a number too long
           "1 R -11 X",          // a negative room
       }) {
    EXPECT_FALSE(MapKnowledge::from_text(refused, tables())) << '"' << refused << '"';
  }
}

TEST_F(MapTest, TheListGroupsTheFloorsAndMarksTheRoomOfNow) {
  MapKnowledge known;
  known.turn_started(11, 0, tables());
  EXPECT_EQ(map_lines(known, layout, tables(), 11),
            (std::vector<std::string>{"I luoghi dove sei stato e le uscite che hai preso:", "",
                                      "- Piano terra:", "Spiazzo con le panchine (sei qui)"}));
  for (const auto& [room, verb] : {std::pair{12, 3}, {13, 5}, {12, 6}, {11, 4}, {18, 6}}) {
    known.turn_started(room, verb, tables());
  }
  EXPECT_EQ(
      map_lines(known, layout, tables(), 18),
      (std::vector<std::string>{
          "I luoghi dove sei stato e le uscite che hai preso:", "",
          "- Primo piano:", "Ufficio del preside", "   B: Atrio della palazzina degli uffici", "",
          "- Piano terra:", "Spiazzo con le panchine", "   E: Atrio della palazzina degli uffici",
          "   B: Cortile sotto il livello del suolo", "Atrio della palazzina degli uffici",
          "   O: Spiazzo con le panchine", "   A: Ufficio del preside", "",
          "- Primo piano interrato:", "Cortile sotto il livello del suolo (sei qui)"}));
}

TEST_F(MapTest, TheWholeMapKeepsWithinTheScreenPageByPage) {
  MapKnowledge known;
  // Every exit of the tables walked, once each.
  for (int from = 1; from <= tables().room_count; ++from) {
    for (int direction = 1; direction <= kDirections; ++direction) {
      const int to = exit_of(tables(), from, direction);
      if (to == 0) continue;
      known.turn_started(from, 0, tables());
      known.turn_started(to, direction, tables());
    }
  }
  EXPECT_EQ(known.visited_count(), 42);
  const std::vector<std::string> lines = map_lines(known, layout, tables(), 11);
  std::size_t listed = 0;
  for (const auto& page : map_pages(lines)) {
    ASSERT_FALSE(page.empty());
    EXPECT_LE(page.size(), kMapPageLines);
    EXPECT_FALSE(page.back().empty() || page.back().front() == '-') << page.back();
    EXPECT_FALSE(page.front().empty() || page.front().starts_with("   ")) << page.front();
    for (const std::string& line : page) {
      EXPECT_LE(utf8::length(line), 79u) << line;
      if (line.starts_with("   ")) ++listed;
    }
  }
  EXPECT_EQ(listed, known.exits().size());
}

TEST_F(MapTest, TheDrawingEscapesItsTexts) {
  MapKnowledge known;
  known.turn_started(11, 0, tables());
  known.turn_started(3, 2, tables());
  const std::string drawing = map_drawing(known, layout, tables(), 3);
  EXPECT_EQ(drawing.substr(0, 40), "{\"here\":3,\"floors\":[{\"name\":\"Piano terra");
  EXPECT_NE(drawing.find("{\"from\":11,\"to\":3,\"direction\":\"S\",\"sameFloor\":1"),
            std::string::npos);
  EXPECT_NE(drawing.find("\"text\":\"I luoghi dove sei stato e le uscite che hai preso:\\u000a"),
            std::string::npos);
}

}  // namespace
}  // namespace cunicolaria
