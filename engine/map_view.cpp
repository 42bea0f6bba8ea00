#include "engine/map_view.h"

#include <algorithm>

#include "data/map_data.h"
#include "engine/game.h"

namespace cunicolaria {

namespace {

constexpr std::string_view kHeading = "I luoghi dove sei stato e le uscite che hai preso:";
constexpr std::string_view kHere = " (sei qui)";
constexpr std::string_view kElsewhere = "Altrove";
constexpr std::string_view kExitIndent = "   ";

// The rooms visited on one floor (`placed` false: those the layout has no place
// for), in reading order of the sheet.
std::vector<int> rooms_on(const MapKnowledge& known, const MapLayout& layout, const Tables& tables,
                          const MapFloor* floor) {
  std::vector<int> rooms;
  for (int room = 1; room <= tables.room_count && room <= kMaxRooms; ++room) {
    if (!known.visited(room)) continue;
    const MapPlace& place = layout.places[room];
    if (floor ? place.placed && place.level == floor->level : !place.placed) rooms.push_back(room);
  }
  std::stable_sort(rooms.begin(), rooms.end(), [&](int a, int b) {
    const MapPlace& pa = layout.places[a];
    const MapPlace& pb = layout.places[b];
    return pa.row != pb.row ? pa.row < pb.row : pa.column < pb.column;
  });
  return rooms;
}

// The exits taken from `room`, in direction order.
std::vector<TakenExit> exits_from(const MapKnowledge& known, int room) {
  std::vector<TakenExit> exits;
  for (const TakenExit& exit : known.exits()) {
    if (exit.from == room) exits.push_back(exit);
  }
  std::sort(exits.begin(), exits.end(),
            [](const TakenExit& a, const TakenExit& b) { return a.direction < b.direction; });
  return exits;
}

// Every floor with a room visited, and the rooms without a place last.
template <typename Each>
void for_each_floor(const MapKnowledge& known, const MapLayout& layout, const Tables& tables,
                    Each each) {
  for (const MapFloor& floor : layout.floors) {
    const std::vector<int> rooms = rooms_on(known, layout, tables, &floor);
    if (!rooms.empty()) each(&floor, rooms);
  }
  const std::vector<int> elsewhere = rooms_on(known, layout, tables, nullptr);
  if (!elsewhere.empty()) each(nullptr, elsewhere);
}

void append_json_string(std::string& out, std::string_view text) {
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

}  // namespace

std::vector<std::string> map_lines(const MapKnowledge& known, const MapLayout& layout,
                                   const Tables& tables, int here) {
  std::vector<std::string> lines{std::string(kHeading)};
  for_each_floor(known, layout, tables, [&](const MapFloor* floor, const std::vector<int>& rooms) {
    lines.emplace_back();
    lines.push_back("- " + std::string(floor ? std::string_view(floor->name) : kElsewhere) + ":");
    for (const int room : rooms) {
      std::string line = layout.name_of(room, tables);
      if (room == here) line += kHere;
      lines.push_back(std::move(line));
      for (const TakenExit& exit : exits_from(known, room)) {
        lines.push_back(std::string(kExitIndent) + std::string(kDirectionLetters[exit.direction]) +
                        ": " + layout.name_of(exit.to, tables));
      }
    }
  });
  return lines;
}

std::vector<std::vector<std::string>> map_pages(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> pages;
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = std::min(lines.size(), start + kMapPageLines);
    if (end < lines.size()) {
      // A page ends on a room or an exit: a heading goes over with its floor.
      std::size_t cut = end;
      while (cut > start + 1 && (lines[cut - 1].empty() || lines[cut - 1].front() == '-')) --cut;
      end = cut;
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
  std::string json = "{\"here\":" + std::to_string(here) + ",\"floors\":[";
  bool first_floor = true;
  for_each_floor(known, layout, tables, [&](const MapFloor* floor, const std::vector<int>& rooms) {
    if (!first_floor) json += ',';
    first_floor = false;
    json += "{\"name\":";
    append_json_string(json, floor ? std::string_view(floor->name) : kElsewhere);
    json += ",\"rooms\":[";
    std::string exits;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
      const int room = rooms[i];
      // Rooms without a place stand in a row of their own.
      const MapPlace& place = layout.places[room];
      const int column = floor ? place.column : static_cast<int>(i);
      const int row = floor ? place.row : 0;
      if (i > 0) json += ',';
      json += "{\"room\":" + std::to_string(room) + ",\"column\":" + std::to_string(column) +
              ",\"row\":" + std::to_string(row) + ",\"name\":";
      append_json_string(json, layout.name_of(room, tables));
      json += '}';
      for (const TakenExit& exit : exits_from(known, room)) {
        const MapPlace& to = layout.places[exit.to];
        const bool same_floor = floor && to.placed && to.level == floor->level;
        if (!exits.empty()) exits += ',';
        exits += "{\"from\":" + std::to_string(exit.from) + ",\"to\":" + std::to_string(exit.to) +
                 ",\"direction\":\"" + std::string(kDirectionLetters[exit.direction]) +
                 "\",\"sameFloor\":" + (same_floor ? "true" : "false") + ",\"toName\":";
        append_json_string(exits, layout.name_of(exit.to, tables));
        exits += '}';
      }
    }
    json += "],\"exits\":[" + exits + "]}";
  });
  json += "],\"text\":";
  std::string text;
  for (const std::string& line : map_lines(known, layout, tables, here)) text += line + '\n';
  append_json_string(json, text);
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

void PlayerMap::turn_started(const Game& game) {
  known.turn_started(game.state.room, game.command.verb, game.tables);
}

void PlayerMap::show(Game& game) {
  const std::vector<std::vector<std::string>> pages =
      map_pages(map_lines(known, layout(), game.tables, game.state.room));
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) game.press_space();
    for (const std::string& line : pages[i]) game.say(line);
  }
}

}  // namespace cunicolaria
