// The player's map: the layout against the exits of the built-in data, the
// knowledge of a walk, and the list MAPPA prints.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "console/plain_console.h"
#include "console/utf8.h"
#include "data/builtin_data.h"
#include "engine/keeper.h"
#include "engine/map_view.h"
#include "engine/onlooker.h"
#include "engine/session.h"
#include "story/story.h"
#include "tests/support/memory_files.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

using testing::GameHarness;

struct MapTest : ::testing::Test {
  const Tables& tables() { return harness.game.tables; }

  GameHarness harness;
  const MapLayout& layout = kMapLayout;
};

TEST_F(MapTest, EveryRoomIsNamedOnceAndPlacedOnAFloor) {
  std::set<std::string_view> names;
  std::set<std::tuple<int, int, int>> cells;
  for (int room = 1; room <= kMaxRooms; ++room) {
    const MapPlace& place = layout.places[room];
    EXPECT_EQ(place.placed, room <= tables().room_count) << "room " << room;
    if (!place.placed) continue;
    EXPECT_TRUE(names.insert(place.name).second) << place.name;
    EXPECT_TRUE(cells.insert({place.level, place.column, place.row}).second) << "room " << room;
    EXPECT_NE(layout.floor(place.level), nullptr) << "room " << room;
    // "   N: " before an exit's name, " (sei qui)" after a room's.
    EXPECT_LE(utf8::length(place.name) + 10, 79u) << place.name;
  }
}

TEST_F(MapTest, EveryExitRunsTheWayItSaysButTheHillsStairs) {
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
  EXPECT_EQ(known.exits_taken(), 3);
  EXPECT_TRUE(known.took(11, 2) && known.took(3, 1) && known.took(33, 6));
}

TEST_F(MapTest, KnowledgeComesBackFromItsTextAndNothingElse) {
  MapKnowledge known;
  for (const auto& [room, verb] : {std::pair{11, 0}, {12, 3}, {13, 5}, {12, 6}}) {
    known.turn_started(room, verb, tables());
  }
  const std::string text = known.text();
  EXPECT_EQ(text.substr(0, 2), "1 ");
  EXPECT_EQ(text.substr(2, 50), std::string(10, '0') + "111" + std::string(37, '0'));
  // Six flags a room: the square east, the atrium up, the office down.
  std::string taken(300, '0');
  taken[10 * 6 + 2] = taken[11 * 6 + 4] = taken[12 * 6 + 5] = '1';
  EXPECT_EQ(text.substr(53), taken);
  const std::optional<MapKnowledge> back = MapKnowledge::from_text(text, tables());
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == known);
  EXPECT_TRUE(MapKnowledge::from_text(MapKnowledge{}.text(), tables()));

  const auto changed = [&](std::size_t at, char c) {
    std::string t = text;
    t[at] = c;
    return t;
  };
  for (const std::string& refused : {
           std::string(),
           text.substr(1),                 // cut short
           text + "0",                     // too long
           changed(0, '2'),                // another format
           changed(1, '0'),                // no blank after the format
           changed(2 + 20, 'x'),           // neither 0 nor 1
           changed(2 + 42, '1'),           // room 43: no such room
           changed(53 + 10 * 6, '1'),      // north from the square is no exit
           changed(53 + 0 * 6, '1'),       // from room 1, never visited
           changed(53 + 10 * 6 + 1, '1'),  // south from the square, to a room not visited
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
  for (std::size_t start = 0; start < lines.size();) {
    while (lines[start].empty()) ++start;
    const std::size_t end = map_page_end(lines, start);
    ASSERT_LT(start, end);
    // A screen that starts within a floor names it again.
    const std::string heading = map_page_heading(lines, start);
    const bool within = start > 0 && lines[start].front() != '-';
    EXPECT_EQ(heading.empty(), !within) << lines[start];
    if (within) {
      EXPECT_TRUE(heading.starts_with("- ") && heading.ends_with(" (segue):")) << heading;
    }
    EXPECT_LE(end - start + (within ? 1 : 0), kMapPageLines);
    const std::string& first = lines[start];
    const std::string& last = lines[end - 1];
    EXPECT_FALSE(first.starts_with("   ")) << first;
    EXPECT_FALSE(last.empty() || last.front() == '-') << last;
    for (; start < end; ++start) {
      EXPECT_LE(utf8::length(lines[start]), 79u) << lines[start];
      if (lines[start].starts_with("   ")) ++listed;
    }
  }
  EXPECT_EQ(static_cast<int>(listed), known.exits_taken());
}

TEST_F(MapTest, TheDrawingHasTheRoomsTheExitsAndTheList) {
  MapKnowledge known;
  for (const auto& [room, verb] : {std::pair{11, 0}, {3, 2}, {4, 6}}) {
    known.turn_started(room, verb, tables());
  }
  EXPECT_EQ(map_drawing(known, layout, tables(), 4),
            "here 4\n"
            "floor 0 Piano terra\n"
            "room 11 1 1 Spiazzo con le panchine\n"
            "room 3 1 3 Viale del parco, presso un albero\n"
            "exit 11 S 3 1\n"
            "exit 3 B 4 0\n"
            "floor -1 Primo piano interrato\n"
            "room 4 1 5 Stanza del centralino\n"
            "list\n"
            "I luoghi dove sei stato e le uscite che hai preso:\n"
            "\n"
            "- Piano terra:\n"
            "Spiazzo con le panchine\n"
            "   S: Viale del parco, presso un albero\n"
            "Viale del parco, presso un albero\n"
            "   B: Stanza del centralino\n"
            "\n"
            "- Primo piano interrato:\n"
            "Stanza del centralino (sei qui)");
}

// A page whose player presses "Cancella la mappa" once the turn start in `room`
// has been kept: the map starts again from there, for the panel and for MAPPA.
class EmptyingKeeper : public Onlooker {
 public:
  explicit EmptyingKeeper(int room) : room_(room) {}
  bool draws_map() const override { return true; }
  void map_drawn(std::string_view drawing) override {
    emptied_ = emptied_ || drawing.starts_with("here " + std::to_string(room_) + "\n");
    drawings.emplace_back(drawing);
  }
  bool map_emptied() override { return std::exchange(emptied_, false); }
  std::vector<std::string> drawings;

 private:
  int room_;
  bool emptied_ = false;
};

TEST_F(MapTest, AMapEmptiedBeforeMappaIsEmptyForIt) {
  StringInput in("   S\nE\nMAPPA\n");
  StringOutput out;
  MemoryFiles files;
  PlainConsole console(in, out, files);
  EmptyingKeeper keeper(6);  // emptied at the fountain, after the walk S, E
  KeptInMemory nothing_kept;
  play(console, story_bindings(), builtin_data(), nothing_kept, keeper);
  const std::string only_here =
      "MAPPA\n\nI luoghi dove sei stato e le uscite che hai preso:\n\n- Piano terra:\n"
      "Viale della fontana ornamentale (sei qui)\n\nSei sul viale";
  EXPECT_NE(out.text.find(only_here), std::string::npos) << out.text;
  ASSERT_FALSE(keeper.drawings.empty());
  EXPECT_EQ(keeper.drawings.back().find("Spiazzo"), std::string::npos) << keeper.drawings.back();
}

}  // namespace
}  // namespace cunicolaria
