/*
 * Answers questions about the layout and the tables' exits, and compares the two. exit_of()
 * decodes one exit from a room's text, and crooked_exits() runs every exit through crookedness(),
 * which gives a reason when the two places do not lie as the direction says. The layout is only
 * read, so the result depends on the arguments alone.
 */
#include "engine/map_layout.h"

namespace cunicolaria {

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
  // For direction 0 the offset above wraps round to a huge value; the direction is tested first,
  // before that offset counts.
  if (direction < 1 || direction > kDirections || exits.size() < at + 2) return 0;
  const char tens = exits[at];
  const char units = exits[at + 1];
  if (tens < '0' || tens > '9' || units < '0' || units > '9') return 0;
  // In "000512000000" direction 2 reads "05" at offset 2 and gives 5; direction 3 reads "12" at
  // offset 4 and gives 12.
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
    // Up needs a higher level at the far end and down a lower one; equal levels were dealt with
    // above.
    if ((direction == kUp) != (b.level > a.level)) return "to a floor the other way";
    return {};
  }
  if (a.level != b.level) return "north, south, east or west to another floor";
  // The step from a towards b, one square at a time.
  const int step_column = direction == 3 ? 1 : direction == 4 ? -1 : 0;
  const int step_row = direction == 1 ? -1 : direction == 2 ? 1 : 0;
  // The other coordinate must match and the difference must have the sign of the step. North from
  // row 3 to row 1 gives (1 - 3) * -1 = 2, which passes.
  const bool along = step_column != 0 ? b.row == a.row && (b.column - a.column) * step_column > 0
                                      : b.column == a.column && (b.row - a.row) * step_row > 0;
  if (!along) return "not the way the exit says";
  // Looks at the squares strictly between the two: from column 2 east to column 5, columns 3 and
  // 4. The loop ends because the test above has shown that b lies on this line.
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
      // Leaves out the 0 of no exit and any number beyond the layout's array, which crookedness()
      // indexes unchecked.
      if (to < 1 || to > kMaxRooms) continue;
      std::string why = crookedness(layout, from, direction, to);
      if (!why.empty()) crooked.push_back({from, direction, to, std::move(why)});
    }
  }
  return crooked;
}

}  // namespace cunicolaria
