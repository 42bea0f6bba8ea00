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
  std::string text = std::to_string(kKnowledgeFormat) + " R";
  for (int room = 1; room <= kMaxRooms; ++room) {
    if (visited(room)) text += ' ' + std::to_string(room);
  }
  text += " X";
  for (const TakenExit& exit : exits_) {
    text += ' ' + std::to_string(exit.from) + ' ' + std::to_string(exit.direction) + ' ' +
            std::to_string(exit.to);
  }
  return text;
}

std::optional<MapKnowledge> MapKnowledge::from_text(std::string_view text, const Tables& tables) {
  // At most every room and every exit of the tables, each once.
  constexpr std::size_t kMostWords = 3 + kMaxRooms + 3 * kMaxRooms * kDirections;
  std::vector<std::string_view> words;
  if (!text.empty() && text.back() == ' ') return std::nullopt;
  while (!text.empty()) {
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    if (word.empty() || words.size() == kMostWords) return std::nullopt;
    words.push_back(word);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  auto number = [](std::string_view word, int& value) {
    if (word.size() > 3) return false;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc{} && end == word.data() + word.size();
  };
  int format = 0;
  if (words.size() < 3 || !number(words[0], format) || format != kKnowledgeFormat ||
      words[1] != "R") {
    return std::nullopt;
  }
  MapKnowledge known;
  std::size_t next = 2;
  for (; next < words.size() && words[next] != "X"; ++next) {
    int room = 0;
    if (!number(words[next], room) || !a_room(room, tables)) return std::nullopt;
    known.visited_.set(static_cast<std::size_t>(room));
  }
  if (next == words.size()) return std::nullopt;
  ++next;
  if ((words.size() - next) % 3 != 0) return std::nullopt;
  for (; next < words.size(); next += 3) {
    TakenExit exit;
    if (!number(words[next], exit.from) || !number(words[next + 1], exit.direction) ||
        !number(words[next + 2], exit.to) || !known.visited(exit.from) || !known.visited(exit.to) ||
        exit.direction < 1 || exit.direction > kDirections ||
        exit_of(tables, exit.from, exit.direction) != exit.to) {
      return std::nullopt;
    }
    known.take(exit);
  }
  return known;
}

}  // namespace cunicolaria
