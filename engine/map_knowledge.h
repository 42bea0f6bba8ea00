// What the player knows of the map: the rooms visited and the exits taken. It is
// the player's own, apart from the game's state: it outlives ANNULLA, RIPRENDI and
// a new afternoon, and never enters the saved game.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/world.h"

namespace cunicolaria {

class MapKnowledge {
 public:
  // A turn start in `room`, after a command whose verb was `verb`: the room is
  // visited, and when the verb was a direction that the room before it leads
  // through to this one, that exit is taken. `verb` 0 means no command led here
  // (a new afternoon, a game taken back or resumed).
  void turn_started(int room, int verb, const Tables& tables);

  bool visited(int room) const;
  int visited_count() const;
  // Whether the exit from `room` in `direction` (1 to 6: N, S, E, O, A, B) was
  // taken; where it leads is the tables' to say.
  bool took(int room, int direction) const;
  int exits_taken() const;
  // Forgets everything; the next turn start visits its room again.
  void clear() { *this = MapKnowledge{}; }

  // As a text, for a back-end that keeps it across sessions: the format number,
  // then a 0 or 1 for every room that may be, then for every room one for each of
  // its six exits.
  std::string text() const;
  // The knowledge of `text`, checked against the tables: every room one of theirs,
  // every exit one of their exits between visited rooms. Empty when refused.
  static std::optional<MapKnowledge> from_text(std::string_view text, const Tables& tables);

  bool operator==(const MapKnowledge& other) const {
    return visited_ == other.visited_ && taken_ == other.taken_;
  }

 private:
  std::array<bool, kMaxRooms + 1> visited_{};         // index 0 unused
  std::array<unsigned char, kMaxRooms + 1> taken_{};  // a bit for each direction
  int last_room_ = 0;  // the room of the latest turn start, 0 before the first
};

}  // namespace cunicolaria
