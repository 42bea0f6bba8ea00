/*
 * Records which rooms were visited and which exits were taken, one turn start at a time, and
 * converts that record to and from a text of fixed length. A move is recognised by comparing the
 * room of the previous turn start with the present one and asking the tables whether the verb's
 * exit joins them. Reading a text back fills a fresh object and returns it only after every flag
 * has passed, so a refused text leaves nothing half read.
 */
#include "engine/map_knowledge.h"

#include "engine/map_layout.h"

namespace cunicolaria {

namespace {

constexpr char kKnowledgeFormat = '1';
// "1 ", a flag for each room, " ", six flags for each room.
constexpr std::size_t kTextSize = 2 + kMaxRooms + 1 + kMaxRooms * kDirections;

// Checks both limits: the room must exist in the tables and also fit the fixed arrays indexed by
// it.
bool a_room(int room, const Tables& tables) {
  return room >= 1 && room <= tables.room_count && room <= kMaxRooms;
}

// Direction 1 is bit 0 (value 1) and direction 6 is bit 5 (value 32); the caller must pass 1 to 6.
unsigned char direction_bit(int direction) {
  return static_cast<unsigned char>(1u << (direction - 1));
}

}  // namespace

void MapKnowledge::turn_started(int room, int verb, const Tables& tables) {
  if (!a_room(room, tables)) return;
  visited_[room] = true;
  // The last room is replaced before the early return below, so a turn start with verb 0 still
  // serves as the starting point of the next move.
  const int from = last_room_;
  last_room_ = room;
  if (from == 0 || from == room || verb < 1 || verb > kDirections) return;
  // A direction typed without effect, or a change of room that this exit does not explain, takes
  // no exit.
  if (exit_of(tables, from, verb) == room) taken_[from] |= direction_bit(verb);
}

bool MapKnowledge::visited(int room) const {
  return room >= 1 && room <= kMaxRooms && visited_[room];
}

int MapKnowledge::visited_count() const {
  int count = 0;
  for (const bool v : visited_) count += v ? 1 : 0;
  return count;
}

bool MapKnowledge::took(int room, int direction) const {
  return room >= 1 && room <= kMaxRooms && direction >= 1 && direction <= kDirections &&
         (taken_[room] & direction_bit(direction)) != 0;
}

int MapKnowledge::exits_taken() const {
  int count = 0;
  for (int room = 1; room <= kMaxRooms; ++room) {
    for (int direction = 1; direction <= kDirections; ++direction) count += took(room, direction);
  }
  return count;
}

std::string MapKnowledge::text() const {
  std::string text(kTextSize, '0');
  text[0] = kKnowledgeFormat;
  text[1] = ' ';
  text[2 + kMaxRooms] = ' ';
  for (int room = 1; room <= kMaxRooms; ++room) {
    if (visited_[room]) text[1 + room] = '1';
    for (int direction = 1; direction <= kDirections; ++direction) {
      // Room 1, direction 1 falls just after the second space; the last room's direction 6 falls
      // on the last character.
      if (took(room, direction)) text[2 + kMaxRooms + (room - 1) * kDirections + direction] = '1';
    }
  }
  return text;
}

std::optional<MapKnowledge> MapKnowledge::from_text(std::string_view text, const Tables& tables) {
  // The size is compared first, which keeps every index used below within the text.
  if (text.size() != kTextSize || text[0] != kKnowledgeFormat || text[1] != ' ' ||
      text[2 + kMaxRooms] != ' ') {
    return std::nullopt;
  }
  const auto flag = [&](std::size_t at, bool& value) {
    value = text[at] == '1';
    return text[at] == '0' || text[at] == '1';
  };
  MapKnowledge known;
  // All rooms are read before any exit, because an exit may lead to a room with a higher number.
  for (int room = 1; room <= kMaxRooms; ++room) {
    bool& visited = known.visited_[room];
    if (!flag(1 + static_cast<std::size_t>(room), visited) || (visited && !a_room(room, tables))) {
      return std::nullopt;
    }
  }
  for (int room = 1; room <= kMaxRooms; ++room) {
    for (int direction = 1; direction <= kDirections; ++direction) {
      bool taken = false;
      const std::size_t at =
          2 + kMaxRooms + static_cast<std::size_t>((room - 1) * kDirections + direction);
      if (!flag(at, taken)) return std::nullopt;
      if (!taken) continue;
      // Only an exit of the tables, between two rooms visited.
      if (!known.visited(room) || !known.visited(exit_of(tables, room, direction))) {
        return std::nullopt;
      }
      known.taken_[room] |= direction_bit(direction);
    }
  }
  // The last room is not part of the text and stays 0, so the first turn start after a restore
  // visits its room without taking an exit.
  return known;
}

}  // namespace cunicolaria
