#include "engine/map_layout.h"

#include <charconv>

#include "console/utf8.h"

namespace cunicolaria {

namespace {

// One line of the layout text, read word by word.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  std::string_view word() {
    skip_blanks();
    const std::size_t start = pos_;
    while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t') ++pos_;
    return line_.substr(start, pos_ - start);
  }
  bool number(int& value) {
    const std::string_view text = word();
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
  }
  bool quoted(std::string& text) {
    skip_blanks();
    if (pos_ >= line_.size() || line_[pos_] != '"') return false;
    const std::size_t close = line_.find('"', pos_ + 1);
    if (close == std::string_view::npos) return false;
    text = std::string(line_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    return true;
  }
  bool at_end() {
    skip_blanks();
    return pos_ >= line_.size();
  }

 private:
  void skip_blanks() {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
  }
  std::string_view line_;
  std::size_t pos_ = 0;
};

std::string read_line(MapLayout& layout, std::string_view line) {
  LineReader reader(line);
  const std::string_view keyword = reader.word();
  if (keyword.empty() || keyword.front() == '#') return {};
  if (keyword == "floor") {
    MapFloor floor;
    if (!reader.number(floor.level) || !reader.quoted(floor.name) || !reader.at_end()) {
      return "a floor is: floor LEVEL \"Name\"";
    }
    if (layout.floor(floor.level)) return "a second floor of the same level";
    if (!layout.floors.empty() && floor.level >= layout.floors.back().level) {
      return "the floors go from the top down";
    }
    layout.floors.push_back(std::move(floor));
    return {};
  }
  if (keyword != "room") return "a line begins with floor, room or #";
  int room = 0;
  MapPlace place;
  if (!reader.number(room) || !reader.number(place.level) || !reader.number(place.column) ||
      !reader.number(place.row) || !reader.quoted(place.name) || !reader.at_end()) {
    return "a room is: room NUMBER LEVEL COLUMN ROW \"Name\"";
  }
  if (room < 1 || room > kMaxRooms) return "no such room number";
  if (layout.places[room].placed) return "the room is placed twice";
  if (!layout.floor(place.level)) return "the room's floor is not declared above it";
  if (place.column < 0 || place.row < 0 || place.column > 20 || place.row > 20) {
    return "a column and a row run from 0 to 20";
  }
  if (place.name.empty() || utf8::length(place.name) > kLongestPlaceName) {
    return "a name has 1 to 48 characters";
  }
  for (const MapPlace& other : layout.places) {
    if (!other.placed) continue;
    if (other.name == place.name) return "the name is already another room's";
    if (other.level == place.level && other.column == place.column && other.row == place.row) {
      return "the place is already another room's";
    }
  }
  place.placed = true;
  layout.places[room] = std::move(place);
  return {};
}

}  // namespace

const MapFloor* MapLayout::floor(int level) const {
  for (const MapFloor& f : floors) {
    if (f.level == level) return &f;
  }
  return nullptr;
}

std::string MapLayout::name_of(int room, const Tables& tables) const {
  if (room >= 1 && room <= kMaxRooms && places[room].placed) return places[room].name;
  return tables.room(room).description;
}

MapLayout read_map_layout(std::string_view text, std::string& error) {
  MapLayout layout;
  error.clear();
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string fault = read_line(layout, line);
    if (!fault.empty()) {
      error = "line " + std::to_string(number) + ": " + fault;
      break;
    }
  }
  return layout;
}

int exit_of(const Tables& tables, int room, int direction) {
  const std::string& exits = tables.room(room).exits;
  const std::size_t at = static_cast<std::size_t>(2 * direction - 2);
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
    if ((direction == kUp) != (b.level > a.level)) return "to a floor the other way";
    return {};
  }
  if (a.level != b.level) return "north, south, east or west to another floor";
  // The step from a towards b, one square at a time.
  const int step_column = direction == 3 ? 1 : direction == 4 ? -1 : 0;
  const int step_row = direction == 1 ? -1 : direction == 2 ? 1 : 0;
  const bool along = step_column != 0 ? b.row == a.row && (b.column - a.column) * step_column > 0
                                      : b.column == a.column && (b.row - a.row) * step_row > 0;
  if (!along) return "not the way the exit says";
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
      if (to < 1 || to > kMaxRooms) continue;
      std::string why = crookedness(layout, from, direction, to);
      if (!why.empty()) crooked.push_back({from, direction, to, std::move(why)});
    }
  }
  return crooked;
}

}  // namespace cunicolaria
