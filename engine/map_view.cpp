/*
 * Turns what the player has visited into a text list and a line-by-line drawing, and keeps that
 * knowledge up to date through a session. Both outputs take their rooms from rooms_on_floor(), and
 * the drawing ends with the lines of map_lines(). At a turn start, arrive() records the room, then
 * hands the map to the keeper and its drawing to the onlooker. When the player asks, show() prints
 * the list in screens cut by map_page_end() and headed by map_page_heading(). These two know a
 * line only by how it begins (empty, a dash, the exit indent), so the list's format and the paging
 * must change together.
 */
#include "engine/map_view.h"

#include <algorithm>
#include <charconv>

#include "engine/game.h"
#include "engine/keeper.h"
#include "engine/onlooker.h"

namespace cunicolaria {

namespace {

constexpr std::string_view kHeading = N_("I luoghi dove sei stato e le uscite che hai preso:");
constexpr std::string_view kHere = N_(" (sei qui)");
constexpr std::string_view kElsewhere = N_("Altrove");
constexpr std::string_view kGoesOn = N_(" (segue):");
// map_page_end() also recognises an exit line by this indent.
constexpr std::string_view kExitIndent = "   ";

// The place of a room on its sheet as one number, in reading order.
int reading_key(const MapPlace& place) {
  // Reading order holds while columns stay from 0 to 63: row 2, column 5 gives 133, after row 1,
  // column 63 with 127.
  return place.row * 64 + place.column;
}

// The rooms visited on floor `f` of the layout, or with `f` the floor count
// those it has no place for, in reading order of the sheet; returns how many.
int rooms_on_floor(const MapKnowledge& known, const MapLayout& layout, const Tables& tables, int f,
                   std::array<int, kMaxRooms>& rooms) {
  int count = 0;
  for (int room = 1; room <= tables.room_count && room <= kMaxRooms; ++room) {
    const MapPlace& place = layout.places[room];
    const bool on = f < layout.floor_count ? place.placed && place.level == layout.floors[f].level
                                           : !place.placed;
    if (!on || !known.visited(room)) continue;
    // Insertion into the part already sorted: rooms with larger keys move up one slot. The
    // comparison is strict, so rooms with equal keys stay in the order of their numbers.
    int at = count++;
    for (; at > 0 && reading_key(layout.places[rooms[at - 1]]) > reading_key(place); --at) {
      rooms[at] = rooms[at - 1];
    }
    rooms[at] = room;
  }
  return count;
}

std::string_view floor_name(const MapLayout& layout, int f, Language language) {
  return f < layout.floor_count ? layout.floors[f].name : tr(language, kElsewhere);
}

// The letter of a direction as the player types it in `language`.
std::string_view direction_letter(int direction, Language language) {
  switch (direction) {
    case 1:
      return trc(language, "direction", "N");
    case 2:
      return trc(language, "direction", "S");
    case 3:
      return trc(language, "direction", "E");
    case 4:
      return trc(language, "direction", "O");
    case 5:
      return trc(language, "direction", "A");
    default:
      return trc(language, "direction", "B");
  }
}

void add_number(std::string& out, int value) {
  // A 32-bit int takes at most 11 characters with its sign, so the conversion cannot run out of
  // space and its error is not looked at.
  char digits[12];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

std::vector<std::string> map_lines(const MapKnowledge& known, const MapLayout& layout,
                                   const Tables& tables, int here, Language language) {
  std::vector<std::string> lines;
  const auto add = [&lines](std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    std::string line(a);
    line += b;
    line += c;
    lines.push_back(std::move(line));
  };
  add(tr(language, kHeading));
  std::array<int, kMaxRooms> rooms{};
  // The pass with f equal to the floor count lists the visited rooms that have no place, under
  // kElsewhere.
  for (int f = 0; f <= layout.floor_count; ++f) {
    const int count = rooms_on_floor(known, layout, tables, f, rooms);
    if (count == 0) continue;
    add({});
    add("- ", floor_name(layout, f, language), ":");
    for (int i = 0; i < count; ++i) {
      add(layout.name_of(rooms[i], tables),
          rooms[i] == here ? tr(language, kHere) : std::string_view());
      for (int direction = 1; direction <= kDirections; ++direction) {
        // The knowledge only tells that the exit was taken; where it leads is looked up in the
        // tables.
        if (!known.took(rooms[i], direction)) continue;
        add(kExitIndent, direction_letter(direction, language),
            ": " + std::string(layout.name_of(exit_of(tables, rooms[i], direction), tables)));
      }
    }
  }
  return lines;
}

std::string map_page_heading(const std::vector<std::string>& lines, std::size_t start,
                             Language language) {
  // The checks on the range and on an empty line come before front(), which needs a character to
  // read.
  if (start == 0 || start >= lines.size() || lines[start].empty() || lines[start].front() == '-') {
    return {};
  }
  for (std::size_t at = start; at-- > 0;) {
    const std::string& line = lines[at];
    if (line.empty() || line.front() != '-') continue;
    // "- Piano terra:" goes on as "- Piano terra (segue):".
    std::string heading = line.ends_with(':') ? line.substr(0, line.size() - 1) : line;
    heading += tr(language, kGoesOn);
    return heading;
  }
  return {};
}

std::size_t map_page_end(const std::vector<std::string>& lines, std::size_t start) {
  // A repeated floor heading uses one of the 18 lines, leaving 17 for the list.
  const std::size_t room = kMapPageLines - (map_page_heading(lines, start).empty() ? 0 : 1);
  std::size_t end = std::min(lines.size(), start + room);
  // Past this point lines[end] exists, which the loop below relies on.
  if (end == lines.size()) return end;
  // A room goes over with its exits, a floor's heading with its rooms.
  std::size_t cut = end;
  // With end 18, an empty line at 16 and a floor heading at 17, the cut moves back to 17 and then
  // 16, so the heading opens the next screen.
  while (cut > start + 1 && (lines[cut].starts_with(kExitIndent) || lines[cut - 1].empty() ||
                             lines[cut - 1].front() == '-')) {
    --cut;
  }
  // If the cut has gone back to start + 1, the full screen is used instead of a single line.
  return cut > start + 1 ? cut : end;
}

std::string map_drawing(const MapKnowledge& known, const MapLayout& layout, const Tables& tables,
                        int here, Language language) {
  std::string drawing = "here ";
  add_number(drawing, here);
  std::array<int, kMaxRooms> rooms{};
  for (int f = 0; f <= layout.floor_count; ++f) {
    const int count = rooms_on_floor(known, layout, tables, f, rooms);
    if (count == 0) continue;
    const bool placed = f < layout.floor_count;
    drawing += "\nfloor ";
    // Rooms without a place are sent under level 99.
    add_number(drawing, placed ? layout.floors[f].level : 99);
    drawing += ' ';
    drawing += floor_name(layout, f, language);
    for (int i = 0; i < count; ++i) {
      const MapPlace& place = layout.places[rooms[i]];
      drawing += "\nroom ";
      // Rooms without a place stand in a row of their own.
      for (const int value : {rooms[i], placed ? place.column : i, placed ? place.row : 0}) {
        add_number(drawing, value);
        drawing += ' ';
      }
      drawing += layout.name_of(rooms[i], tables);
    }
    // A second pass, so that all the room lines of a floor come before its exit lines.
    for (int i = 0; i < count; ++i) {
      for (int direction = 1; direction <= kDirections; ++direction) {
        if (!known.took(rooms[i], direction)) continue;
        const int to = exit_of(tables, rooms[i], direction);
        drawing += "\nexit ";
        add_number(drawing, rooms[i]);
        drawing += ' ';
        drawing += kDirectionLetters[direction];
        drawing += ' ';
        add_number(drawing, to);
        const MapPlace& there = layout.places[to];
        // An exit between two rooms without a place gets 0, though both stand under the same
        // heading.
        drawing += placed && there.placed && there.level == layout.floors[f].level ? " 1" : " 0";
      }
    }
  }
  drawing += "\nlist";
  for (const std::string& line : map_lines(known, layout, tables, here, language)) {
    drawing += '\n';
    drawing += line;
  }
  return drawing;
}

void PlayerMap::turn_started(const Game& game, GameKeeper& keeper, Onlooker& onlooker) {
  arrive(game, game.command.verb, keeper, onlooker);
}

void PlayerMap::turn_shown_again(const Game& game, GameKeeper& keeper, Onlooker& onlooker) {
  arrive(game, 0, keeper, onlooker);
}

void PlayerMap::arrive(const Game& game, int verb, GameKeeper& keeper, Onlooker& onlooker) {
  // The keeper is asked once, before the first keep_map() call hands it this session's map. Text
  // that from_text() does not accept leaves the map as it was.
  if (!kept_map_asked_) {
    kept_map_asked_ = true;
    const std::string kept = keeper.kept_map();
    if (!kept.empty()) {
      if (std::optional<MapKnowledge> known = MapKnowledge::from_text(kept, game.tables)) {
        known_ = *known;
      }
    }
  }
  // Emptying comes before recording, so the keeper and the drawing get the new map with this turn
  // start on it.
  forget_if_emptied(game, onlooker);
  known_.turn_started(game.state.room, verb, game.tables);
  if (keeper.keeps_map()) keeper.keep_map(known_.text());
  if (onlooker.draws_map()) {
    onlooker.map_drawn(map_drawing(known_, map_layout(game.language()), game.tables,
                                   game.state.room, game.language()));
  }
}

void PlayerMap::forget_if_emptied(const Game& game, Onlooker& onlooker) {
  if (!onlooker.map_emptied()) return;
  known_.clear();
  // Verb 0 marks the room as visited without an exit leading to it.
  known_.turn_started(game.state.room, 0, game.tables);
}

void PlayerMap::show(Game& game) {
  // A map the player emptied after the turn start is empty for MAPPA too.
  forget_if_emptied(game, game.edition.onlooker);
  const std::vector<std::string> lines =
      map_lines(known_, map_layout(game.language()), game.tables, game.state.room, game.language());
  for (std::size_t start = 0; start < lines.size();) {
    // The pause comes before each later screen, so none follows the last one.
    if (start > 0) {
      game.press_space();
      while (start < lines.size() && lines[start].empty()) ++start;  // a screen starts on text
      // Found after the empty lines are skipped, from the same start that map_page_end() gets
      // below, so the line reserved there matches the heading printed here.
      const std::string heading = map_page_heading(lines, start, game.language());
      if (!heading.empty()) game.say(heading);
    }
    for (const std::size_t end = map_page_end(lines, start); start < end; ++start) {
      game.say(lines[start]);
    }
  }
}

}  // namespace cunicolaria
