// MAPPA and the page's map panel: the player's knowledge of the map shown as the
// list of places visited, floor by floor, and as a drawing for the browser.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/map_knowledge.h"
#include "engine/map_layout.h"

namespace cunicolaria {

class Game;
class HistoryKeeper;

// At most this many lines of the list stand on one screen before a pause, so that
// a page, the pause line and the turn start after the last one fit 25 rows.
constexpr std::size_t kMapPageLines = 18;

// The list MAPPA prints, one text a line, each within 79 columns: a heading, then
// each floor with its rooms visited in reading order of the sheet, `here` marked,
// each with the exits taken from it.
std::vector<std::string> map_lines(const MapKnowledge& known, const MapLayout& layout,
                                   const Tables& tables, int here);
// The lines cut into screens of at most kMapPageLines, a room never parted from
// its exits nor a floor's heading from its first room.
std::vector<std::vector<std::string>> map_pages(const std::vector<std::string>& lines);

// The drawing for the page, as JSON: every floor with a room visited, its rooms
// at their places, the exits taken from them, `here`, and the list as text.
std::string map_drawing(const MapKnowledge& known, const MapLayout& layout, const Tables& tables,
                        int here);

// The player's map of a session: what the player knows, and the layout it is
// drawn on, read the first time it is needed.
class PlayerMap {
 public:
  // A turn start of `game` has been shown: its room visited, the exit that led
  // there taken, and the keeper handed the map.
  void turn_started(const Game& game, HistoryKeeper& keeper);
  // The turn start has been shown again without the clock (after ANNULLA the
  // room may be another): the room visited, no exit taken.
  void turn_shown_again(const Game& game, HistoryKeeper& keeper);
  // MAPPA: prints the list, with a pause between screens.
  void show(Game& game);

  const MapKnowledge& known() const { return known_; }
  const MapLayout& layout();

 private:
  void arrive(const Game& game, int verb, HistoryKeeper& keeper);

  MapKnowledge known_;
  std::optional<MapLayout> layout_;
  bool kept_map_asked_ = false;
};

}  // namespace cunicolaria
