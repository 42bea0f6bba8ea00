// What the player knows of the map: the rooms visited and the exits taken. It is
// the player's own, apart from the game's state: it outlives ANNULLA, RIPRENDI and
// a new afternoon, and never enters the saved game.
#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world.h"

namespace cunicolaria {

struct TakenExit {
  int from = 0;
  int direction = 0;  // 1 to 6: N, S, E, O, A, B
  int to = 0;
  bool operator==(const TakenExit&) const = default;
};

class MapKnowledge {
 public:
  // A turn start in `room`, after a command whose verb was `verb`: the room is
  // visited, and when the verb was a direction that the room before it leads
  // through to this one, that exit is taken. `verb` 0 means no command led here
  // (a new afternoon, a game taken back or resumed).
  void turn_started(int room, int verb, const Tables& tables);

  bool visited(int room) const;
  int visited_count() const { return static_cast<int>(visited_.count()); }
  // The exits taken, in the order they were first taken.
  const std::vector<TakenExit>& exits() const { return exits_; }
  // Forgets everything; the next turn start visits its room again.
  void clear();

  // As a text of whole numbers, for a back-end that keeps it across sessions.
  std::string text() const;
  // The knowledge of `text`, checked against the tables: every room one of theirs,
  // every exit one of their exits between visited rooms. Empty when refused.
  static std::optional<MapKnowledge> from_text(std::string_view text, const Tables& tables);

  bool operator==(const MapKnowledge& other) const {
    return visited_ == other.visited_ && exits_ == other.exits_;
  }

 private:
  void take(const TakenExit& exit);

  std::bitset<kMaxRooms + 1> visited_;
  std::vector<TakenExit> exits_;
  int last_room_ = 0;  // the room of the latest turn start, 0 before the first
};

}  // namespace cunicolaria
