// The player's map as the edition draws it: a name for every room and its place
// on the sheet of its floor, from data/map.txt (data/map_tables.cmake makes the
// table at build time).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/messages.h"
#include "engine/world.h"

namespace cunicolaria {

// The six directions in the exits' order, as the game's own letters.
constexpr int kDirections = 6;
constexpr std::array<std::string_view, kDirections + 1> kDirectionLetters = {"",  "N", "S", "E",
                                                                             "O", "A", "B"};
constexpr int kUp = 5;
constexpr int kDown = 6;

struct MapFloor {
  int level = 0;  // 0 the ground floor, 1 above it, -1 below it
  std::string_view name;
};

struct MapPlace {
  bool placed = false;
  int level = 0;
  int column = 0;  // grows to the east
  int row = 0;     // grows to the south
  std::string_view name;
};

constexpr int kMostFloors = 8;

struct MapLayout {
  std::array<MapFloor, kMostFloors> floors{};  // from the top floor down
  int floor_count = 0;
  std::array<MapPlace, kMaxRooms + 1> places{};

  // The floor of a level, or null.
  const MapFloor* floor(int level) const;
  // The room's map name; for a room the layout does not place, its description.
  std::string_view name_of(int room, const Tables& tables) const;
};

// The built-in layout, data/map.txt as the build read it.
extern const MapLayout kMapLayout;
// The same layout with the names of `language` (data/<code>/map.txt).
const MapLayout& map_layout(Language language);

struct LanguagePack;
// The built-in layout with the names of the map in `language`'s pack; a line it
// cannot place leaves the Italian name. Made once for each language.
const MapLayout& packed_layout(Language language, const LanguagePack& pack);

// The longest name, so that every line of the map keeps within 79 columns.
constexpr std::size_t kLongestPlaceName = 48;

// The room's exit in `direction` (1 to 6) by its two digits, 0 for none.
int exit_of(const Tables& tables, int room, int direction);

// An exit of the tables that the layout cannot draw straight, and why.
struct CrookedExit {
  int from = 0;
  int direction = 0;
  int to = 0;
  std::string why;
};
// Every such exit, in room and direction order.
std::vector<CrookedExit> crooked_exits(const MapLayout& layout, const Tables& tables);

}  // namespace cunicolaria
