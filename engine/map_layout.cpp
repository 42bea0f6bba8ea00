/*
 * Supplies the names and places that the map is drawn from, and finds the exits that no straight
 * line can show. A language's layout starts as a copy of kMapLayout and takes only names from the
 * pack, so levels, columns and rows stay the same in every language. packed_layout() makes it when
 * first asked and keeps it. Exits are read from the tables' digits by exit_of(), and
 * crooked_exits() holds each against the places of its two rooms.
 */
#include "engine/map_layout.h"

#include <memory>
#include <optional>

#include "data/language_pack.h"

namespace cunicolaria {

namespace {

// "<word> <number> <name>", one line of a pack's map: the number and the name.
bool read_named(std::string_view line, std::string_view word, int& number, std::string_view& name) {
  if (line.size() <= word.size() || line.substr(0, word.size()) != word ||
      line[word.size()] != ' ') {
    return false;
  }
  std::size_t at = word.size() + 1;
  const bool below = at < line.size() && line[at] == '-';
  if (below) ++at;
  const std::size_t first_digit = at;
  number = 0;
  // At most four digits are read, so the number cannot overflow; a fifth stands where the blank
  // must be and the line is refused. "floor -1 Cantina" gives -1 and "Cantina".
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9' && at - first_digit < 4; ++at) {
    number = number * 10 + (line[at] - '0');
  }
  if (below) number = -number;
  if (at == first_digit || at + 1 >= line.size() || line[at] != ' ') return false;
  name = line.substr(at + 1);
  return true;
}

// The names are not copied: the layout holds views into `names`, whose text must outlive it.
MapLayout renamed_layout(std::string_view names) {
  MapLayout layout = kMapLayout;
  while (!names.empty()) {
    const std::size_t end = names.find('\n');
    const std::string_view line = names.substr(0, end);
    names = end == std::string_view::npos ? std::string_view() : names.substr(end + 1);
    int number = 0;
    std::string_view name;
    if (read_named(line, "floor", number, name)) {
      // A level that no floor has changes nothing.
      for (int f = 0; f < layout.floor_count; ++f) {
        if (layout.floors[f].level == number) layout.floors[f].name = name;
      }
    } else if (read_named(line, "room", number, name) && number >= 1 && number <= kMaxRooms &&
               layout.places[number].placed) {
      layout.places[number].name = name;
    }
  }
  return layout;
}

}  // namespace

const MapLayout& packed_layout(Language language, const LanguagePack& pack) {
  // A language's pack stays to the program's end, and so does its layout.
  static const std::unique_ptr<std::optional<MapLayout>[]> made(
      new std::optional<MapLayout>[Language::count()]);
  std::optional<MapLayout>& layout = made[language.index()];
  // Only the first call for a language reads `pack`. The array is never resized, so the reference
  // returned stays valid.
  if (!layout) layout = renamed_layout(pack.map);
  return *layout;
}

const MapFloor* MapLayout::floor(int level) const {
  for (int f = 0; f < floor_count; ++f) {
    if (floors[f].level == level) return &floors[f];
  }
  return nullptr;
}

std::string_view MapLayout::name_of(int room, const Tables& tables) const {
  if (room >= 1 && room <= kMaxRooms && places[room].placed) return places[room].name;
  return tables.room(room).description;
}

int exit_of(const Tables& tables, int room, int direction) {
  const std::string& exits = tables.room(room).exits;
  const std::size_t at = static_cast<std::size_t>(2 * direction - 2);
  // For a direction below 1 `at` has wrapped round to a huge value, but the range test comes first
  // and returns. Direction 3 reads characters 4 and 5, so "000012000000" gives room 12.
  if (direction < 1 || direction > kDirections || exits.size() < at + 2) return 0;
  const char tens = exits[at];
  const char units = exits[at + 1];
  if (tens < '0' || tens > '9' || units < '0' || units > '9') return 0;
  return (tens - '0') * 10 + (units - '0');
}

namespace {

// Why the exit cannot be drawn straight on the layout; empty when it can.
std::string crookedness(const MapLayout& layout, int from, int direction, int to) {
  const MapPlace& a = layout.places[from];
  const MapPlace& b = layout.places[to];
  if (!a.placed || !b.placed) return "a room without a place";
  if (direction == kUp || direction == kDown) {
    if (a.level == b.level) return "up or down on the same floor";
    // The levels differ by now, so not higher means lower. Stairs may pass several floors, and
    // columns and rows do not matter to them.
    if ((direction == kUp) != (b.level > a.level)) return "to a floor the other way";
    return {};
  }
  if (a.level != b.level) return "north, south, east or west to another floor";
  // The step from a towards b, one square at a time.
  const int step_column = direction == 3 ? 1 : direction == 4 ? -1 : 0;
  const int step_row = direction == 1 ? -1 : direction == 2 ? 1 : 0;
  // The product is positive only when b lies ahead: going east from column 2, column 5 gives 3,
  // column 1 gives -1 and the room itself 0.
  const bool along = step_column != 0 ? b.row == a.row && (b.column - a.column) * step_column > 0
                                      : b.column == a.column && (b.row - a.row) * step_row > 0;
  if (!along) return "not the way the exit says";
  // Looks at the squares strictly between the two rooms, 3 and 4 for columns 2 and 5. It ends only
  // because `along` holds; otherwise the steps would never meet b.
  for (int c = a.column + step_column, r = a.row + step_row; c != b.column || r != b.row;
       c += step_column, r += step_row) {
    for (const MapPlace& other : layout.places) {
      if (other.placed && other.level == a.level && other.column == c && other.row == r) {
        return "another room stands in the way";
      }
    }
  }
  return {};
}

}  // namespace

std::vector<CrookedExit> crooked_exits(const MapLayout& layout, const Tables& tables) {
  std::vector<CrookedExit> crooked;
  for (int from = 1; from <= tables.room_count && from <= kMaxRooms; ++from) {
    for (int direction = 1; direction <= kDirections; ++direction) {
      const int to = exit_of(tables, from, direction);
      // Skips missing exits and keeps `to` inside `places`, which crookedness() indexes without a
      // check.
      if (to < 1 || to > kMaxRooms) continue;
      std::string why = crookedness(layout, from, direction, to);
      if (!why.empty()) crooked.push_back({from, direction, to, std::move(why)});
    }
  }
  return crooked;
}

}  // namespace cunicolaria
