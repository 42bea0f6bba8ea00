#include "engine/map_knowledge.h"

#include <algorithm>
#include <charconv>

#include "engine/map_layout.h"

namespace cunicolaria {

namespace {

constexpr int kKnowledgeFormat = 1;

bool a_room(int room, const Tables& tables) {
  return room >= 1 && room <= tables.room_count && room <= kMaxRooms;
}

}  // namespace

void MapKnowledge::turn_started(int room, int verb, const Tables& tables) {
  if (!a_room(room, tables)) return;
  visited_.set(static_cast<std::size_t>(room));
  const int from = last_room_;
  last_room_ = room;
  if (from == 0 || from == room || verb < 1 || verb > kDirections) return;
  if (exit_of(tables, from, verb) == room) take({from, verb, room});
}

bool MapKnowledge::visited(int room) const {
  return room >= 1 && room <= kMaxRooms && visited_.test(static_cast<std::size_t>(room));
}

void MapKnowledge::clear() {
  visited_.reset();
  exits_.clear();
  last_room_ = 0;
}

void MapKnowledge::take(const TakenExit& exit) {
  if (std::find(exits_.begin(), exits_.end(), exit) == exits_.end()) exits_.push_back(exit);
}

// "1 R 11 3 X 11 2 3": the format, the rooms visited, then each exit taken as
// from, direction, to.
std::string MapKnowledge::text() const {
  std::string text;
  const auto add = [&text](int value) {
    char digits[12];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  };
  add(kKnowledgeFormat);
  text += " R";
  for (int room = 1; room <= kMaxRooms; ++room) {
    if (!visited(room)) continue;
    text += ' ';
    add(room);
  }
  text += " X";
  for (const TakenExit& exit : exits_) {
    for (const int value : {exit.from, exit.direction, exit.to}) {
      text += ' ';
      add(value);
    }
  }
  return text;
}

std::optional<MapKnowledge> MapKnowledge::from_text(std::string_view text, const Tables& tables) {
  // The next word, false when there is none: at the end, or where two blanks meet.
  std::size_t pos = 0;
  const auto next = [&](std::string_view& word) {
    if (pos > text.size()) return false;
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    word = text.substr(pos, end - pos);
    pos = end + 1;
    return !word.empty();
  };
  // A number of at most three digits, as no room or direction has more.
  const auto number = [](std::string_view word, int& value) {
    const char* end = word.data() + word.size();
    return word.size() <= 3 && std::from_chars(word.data(), end, value).ptr == end && value >= 0;
  };
  std::string_view word;
  int format = 0;
  if (!next(word) || !number(word, format) || format != kKnowledgeFormat || !next(word) ||
      word != "R") {
    return std::nullopt;
  }
  MapKnowledge known;
  while (true) {
    int room = 0;
    if (!next(word)) return std::nullopt;
    if (word == "X") break;
    if (!number(word, room) || !a_room(room, tables)) return std::nullopt;
    known.visited_.set(static_cast<std::size_t>(room));
  }
  while (pos <= text.size()) {
    TakenExit exit;
    std::string_view from, direction, to;
    if (!next(from) || !next(direction) || !next(to) || !number(from, exit.from) ||
        !number(direction, exit.direction) || !number(to, exit.to) || !known.visited(exit.from) ||
        !known.visited(exit.to) || exit.direction < 1 || exit.direction > kDirections ||
        exit_of(tables, exit.from, exit.direction) != exit.to) {
      return std::nullopt;
    }
    known.take(exit);
  }
  return known;
}

}  // namespace cunicolaria
