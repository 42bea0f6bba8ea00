#include "engine/map_view.h"

#include <algorithm>
#include <charconv>

#include "data/map_data.h"
#include "engine/game.h"
#include "engine/keeper.h"

namespace cunicolaria {

namespace {

constexpr std::string_view kHeading = "I luoghi dove sei stato e le uscite che hai preso:";
constexpr std::string_view kHere = " (sei qui)";
constexpr std::string_view kElsewhere = "Altrove";
constexpr std::string_view kExitIndent = "   ";

// The rooms visited on one floor, in reading order of its sheet; `floor` null
// for the rooms the layout has no place for.
struct FloorRooms {
  const MapFloor* floor = nullptr;
  std::vector<int> rooms;
};

std::vector<FloorRooms> visited_floors(const MapKnowledge& known, const MapLayout& layout,
                                       const Tables& tables) {
  std::vector<FloorRooms> floors;
  const std::size_t count = layout.floors.size();
  for (std::size_t f = 0; f <= count; ++f) {
    FloorRooms group{f < count ? &layout.floors[f] : nullptr, {}};
    for (int room = 1; room <= tables.room_count && room <= kMaxRooms; ++room) {
      const MapPlace& place = layout.places[room];
      const bool here = group.floor ? place.placed && place.level == group.floor->level
                                    : !place.placed;
      if (!here || !known.visited(room)) continue;
      // Reading order: by row, then by column.
      const auto key = [&](int r) { return layout.places[r].row * 64 + layout.places[r].column; };
      std::size_t at = group.rooms.size();
      while (at > 0 && key(group.rooms[at - 1]) > key(room)) --at;
      group.rooms.insert(group.rooms.begin() + static_cast<std::ptrdiff_t>(at), room);
    }
    if (!group.rooms.empty()) floors.push_back(std::move(group));
  }
  return floors;
}

std::string_view floor_name(const FloorRooms& group) {
  return group.floor ? std::string_view(group.floor->name) : kElsewhere;
}

// Calls `each` for the exits taken from `room`, in direction order.
template <typename Each>
void for_exits_from(const MapKnowledge& known, int room, Each each) {
  for (int direction = 1; direction <= kDirections; ++direction) {
    for (const TakenExit& exit : known.exits()) {
      if (exit.from == room && exit.direction == direction) each(exit);
    }
  }
}

void add_number(std::string& out, int value) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

void add_json_string(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xf];
      out += kHex[c & 0xf];
    } else {
      out += c;
    }
  }
  out += '"';
}

// `"name":` and its number or text, after a comma unless it opens an object.
void add_field(std::string& out, std::string_view name, int value) {
  if (out.back() != '{') out += ',';
  add_json_string(out, name);
  out += ':';
  add_number(out, value);
}

void add_field(std::string& out, std::string_view name, std::string_view text) {
  if (out.back() != '{') out += ',';
  add_json_string(out, name);
  out += ':';
  add_json_string(out, text);
}

}  // namespace

std::vector<std::string> map_lines(const MapKnowledge& known, const MapLayout& layout,
                                   const Tables& tables, int here) {
  std::vector<std::string> lines{std::string(kHeading)};
  for (const FloorRooms& group : visited_floors(known, layout, tables)) {
    lines.emplace_back();
    std::string heading = "- ";
    heading += floor_name(group);
    heading += ':';
    lines.push_back(std::move(heading));
    for (const int room : group.rooms) {
      lines.push_back(layout.name_of(room, tables));
      if (room == here) lines.back() += kHere;
      for_exits_from(known, room, [&](const TakenExit& exit) {
        std::string line(kExitIndent);
        line += kDirectionLetters[exit.direction];
        line += ": ";
        line += layout.name_of(exit.to, tables);
        lines.push_back(std::move(line));
      });
    }
  }
  return lines;
}

std::vector<std::vector<std::string>> map_pages(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> pages;
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = std::min(lines.size(), start + kMapPageLines);
    if (end < lines.size()) {
      // A room goes over with its exits, a floor's heading with its rooms.
      const auto exit_line = [&](std::size_t i) { return lines[i].starts_with(kExitIndent); };
      const auto heading = [&](std::size_t i) {
        return lines[i].empty() || lines[i].front() == '-';
      };
      std::size_t cut = end;
      while (cut > start + 1 && (exit_line(cut) || heading(cut - 1))) --cut;
      if (cut > start + 1) end = cut;
    }
    pages.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(start),
                       lines.begin() + static_cast<std::ptrdiff_t>(end));
    start = end;
    // The next page begins with its heading, not with the empty line before it.
    while (start < lines.size() && lines[start].empty()) ++start;
  }
  return pages;
}

std::string map_drawing(const MapKnowledge& known, const MapLayout& layout, const Tables& tables,
                        int here) {
  std::string json = "{";
  add_field(json, "here", here);
  json += ",\"floors\":[";
  for (const FloorRooms& group : visited_floors(known, layout, tables)) {
    if (json.back() == '}') json += ',';
    json += '{';
    add_field(json, "name", floor_name(group));
    json += ",\"rooms\":[";
    std::string exits;
    int unplaced = 0;
    for (const int room : group.rooms) {
      const MapPlace& place = layout.places[room];
      if (json.back() == '}') json += ',';
      json += '{';
      add_field(json, "room", room);
      // Rooms without a place stand in a row of their own.
      add_field(json, "column", group.floor ? place.column : unplaced++);
      add_field(json, "row", group.floor ? place.row : 0);
      add_field(json, "name", layout.name_of(room, tables));
      json += '}';
      for_exits_from(known, room, [&](const TakenExit& exit) {
        const MapPlace& to = layout.places[exit.to];
        exits += exits.empty() ? "{" : ",{";
        add_field(exits, "from", exit.from);
        add_field(exits, "to", exit.to);
        add_field(exits, "direction", kDirectionLetters[exit.direction]);
        add_field(exits, "sameFloor", group.floor && to.placed && to.level == group.floor->level);
        exits += '}';
      });
    }
    json += "],\"exits\":[";
    json += exits;
    json += "]}";
  }
  std::string text;
  for (const std::string& line : map_lines(known, layout, tables, here)) {
    text += line;
    text += '\n';
  }
  json += ']';
  add_field(json, "text", text);
  json += '}';
  return json;
}

const MapLayout& PlayerMap::layout() {
  if (!layout_) {
    std::string error;  // the layout test holds the built-in text to no error
    layout_ = read_map_layout(map_data(), error);
  }
  return *layout_;
}

void PlayerMap::turn_started(const Game& game, HistoryKeeper& keeper) {
  arrive(game, game.command.verb, keeper);
}

void PlayerMap::turn_shown_again(const Game& game, HistoryKeeper& keeper) {
  arrive(game, 0, keeper);
}

void PlayerMap::arrive(const Game& game, int verb, HistoryKeeper& keeper) {
  if (!kept_map_asked_) {
    kept_map_asked_ = true;
    const std::string kept = keeper.kept_map();
    if (!kept.empty()) {
      if (std::optional<MapKnowledge> known = MapKnowledge::from_text(kept, game.tables)) {
        known_ = std::move(*known);
      }
    }
  }
  if (keeper.map_forgotten()) known_.clear();
  known_.turn_started(game.state.room, verb, game.tables);
  if (keeper.keeps_map()) {
    keeper.keep_map(known_.text(), map_drawing(known_, layout(), game.tables, game.state.room));
  }
}

void PlayerMap::show(Game& game) {
  const std::vector<std::vector<std::string>> pages =
      map_pages(map_lines(known_, layout(), game.tables, game.state.room));
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) game.press_space();
    for (const std::string& line : pages[i]) game.say(line);
  }
}

}  // namespace cunicolaria
