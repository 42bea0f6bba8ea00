// The history of the afternoon: the game as it stood at each turn start, from the
// first of the afternoon on, so that ANNULLA can go back one step at a time. Its
// text for a keeper that stores it is in engine/state_formats.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world.h"

namespace cunicolaria {

// The game at one turn start, once the room was shown and the clock moved: the
// whole state and the object the last command named (a command without a noun
// still refers to it).
struct TurnStart {
  State state;
  int object_index = 0;

  bool operator==(const TurnStart&) const = default;
};

class History {
 public:
  // Past this many turn starts the oldest go, a tenth at a time, so that an
  // afternoon stretched for ever at the watch fills neither memory nor storage:
  // a power of two, the vector's own size, keeps the whole session within 4 MiB.
  static constexpr std::size_t kMostTurnStarts = 4096;

  // A turn start of the current afternoon. The second one of an afternoon begun by
  // a restart drops the afternoons before it.
  void record(const TurnStart& turn);
  // Forgets the latest turn start, so that the one before it is the latest; false,
  // and nothing changes, when there is no earlier one.
  bool go_back();
  // The game starts over without an ending (the insult): the old afternoon stays
  // until the new one has taken a turn, so that ANNULLA at its first prompt can
  // still go back.
  void start_over();
  void clear();

  // Whether turn starts older than the first one here were dropped at the bound,
  // so that the first one is no afternoon's start.
  bool lost_its_oldest() const { return lost_oldest_; }

  bool empty() const { return turns_.empty(); }
  std::size_t size() const { return turns_.size(); }
  const TurnStart& latest() const { return turns_.back(); }
  const std::vector<TurnStart>& turns() const { return turns_; }
  // Where the afternoon begun by the last restart starts among turns(); 0 when the
  // history holds one afternoon only.
  std::size_t afternoon_start() const { return starts_.empty() ? 0 : starts_.back(); }

  // For the kept history read back: the turns, where the afternoon starts, and
  // whether older turn starts were dropped before the first of them.
  void assign(std::vector<TurnStart> turns, std::size_t afternoon_start,
              bool lost_its_oldest = false);

 private:
  std::vector<TurnStart> turns_;
  // Where each afternoon begun by a restart starts, the latest last: one that
  // restarted at its first prompt still holds the one before it. Only the latest
  // is kept in the history's text.
  std::vector<std::size_t> starts_;
  bool lost_oldest_ = false;
};

}  // namespace cunicolaria
