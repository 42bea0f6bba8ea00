// MAPPA and the page's map panel: the player's knowledge of the map shown as the
// list of places visited, floor by floor, and as a drawing for the browser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/map_knowledge.h"
#include "engine/map_layout.h"

namespace cunicolaria {

class Game;
class GameKeeper;
class Onlooker;

// At most this many lines of the list stand on one screen before a pause, so that
// a page, the pause line and the turn start after the last one fit 25 rows.
constexpr std::size_t kMapPageLines = 18;

// The list MAPPA prints, one text a line, each within 79 columns: a heading, then
// each floor with its rooms visited in reading order of the sheet, `here` marked,
// each with the exits taken from it.
std::vector<std::string> map_lines(const MapKnowledge& known, const MapLayout& layout,
                                   const Tables& tables, int here, Language language = kItalian);
// The line over a screen of the lines that starts at `start` in the middle of a
// floor, so that every screen names its floors: "- Piano terra (segue):". Empty
// for the first screen and for one that starts with a floor's own heading.
std::string map_page_heading(const std::vector<std::string>& lines, std::size_t start,
                             Language language = kItalian);
// Where the screen of the lines that starts at `start` ends (one past its last
// line): at most kMapPageLines with its heading, a room never parted from its
// exits nor a floor's heading from its first room. The next screen starts after
// the empty lines there.
std::size_t map_page_end(const std::vector<std::string>& lines, std::size_t start);

// The drawing for the page (web/map.js), a line for each thing: "here ROOM";
// then for every floor with a room visited "floor LEVEL Name", each of its rooms
// "room NUMBER COLUMN ROW Name", each exit taken from them "exit FROM LETTER TO
// SAME" (SAME 1 when it stays on the floor); then "list" and the list MAPPA prints.
// The list is in `language`; the letters of the exits are always N S E O A B.
std::string map_drawing(const MapKnowledge& known, const MapLayout& layout, const Tables& tables,
                        int here, Language language = kItalian);

// The player's map of a session: what the player knows, drawn on the built-in
// layout.
class PlayerMap {
 public:
  // A turn start of `game` has been shown: its room visited, the exit that led
  // there taken, the keeper handed the map and the onlooker its drawing.
  void turn_started(const Game& game, GameKeeper& keeper, Onlooker& onlooker);
  // The turn start has been shown again without the clock (after ANNULLA the
  // room may be another): the room visited, no exit taken.
  void turn_shown_again(const Game& game, GameKeeper& keeper, Onlooker& onlooker);
  // MAPPA: prints the list, with a pause between screens.
  void show(Game& game);

  const MapKnowledge& known() const { return known_; }

 private:
  void arrive(const Game& game, int verb, GameKeeper& keeper, Onlooker& onlooker);
  // When the player emptied the map, it starts again from the room of now.
  void forget_if_emptied(const Game& game, Onlooker& onlooker);

  MapKnowledge known_;
  bool kept_map_asked_ = false;
};

}  // namespace cunicolaria
