#include "engine/history.h"

#include <algorithm>
#include <utility>

namespace cunicolaria {

// --- The history -------------------------------------------------------------------

void History::record(const TurnStart& turn) {
  // The oldest go before the new one comes, so that the vector never grows past
  // its bound (a growth copies the whole history, and both copies count).
  if (turns_.size() == kMostTurnStarts) {
    constexpr std::size_t dropped = kMostTurnStarts / 10;
    turns_.erase(turns_.begin(), turns_.begin() + static_cast<std::ptrdiff_t>(dropped));
    std::erase_if(starts_, [](std::size_t start) { return start <= dropped; });
    for (std::size_t& start : starts_) start -= dropped;
    lost_oldest_ = true;
  }
  turns_.push_back(turn);
  if (!starts_.empty() && turns_.size() - starts_.back() >= 2) {
    // The afternoon has taken a turn: every afternoon before it goes.
    turns_.erase(turns_.begin(), turns_.begin() + static_cast<std::ptrdiff_t>(starts_.back()));
    starts_.clear();
    lost_oldest_ = false;  // the new afternoon's first turn start is here
  }
}

bool History::go_back() {
  if (turns_.size() < 2) return false;
  turns_.pop_back();
  // Back in the afternoon before, which may itself hold its first turn start only.
  if (!starts_.empty() && turns_.size() <= starts_.back()) starts_.pop_back();
  return true;
}

void History::start_over() {
  starts_.push_back(turns_.size());
}

void History::clear() {
  turns_.clear();
  starts_.clear();
  lost_oldest_ = false;
}

void History::assign(std::vector<TurnStart> turns, std::size_t afternoon_start,
                     bool lost_its_oldest) {
  turns_ = std::move(turns);
  lost_oldest_ = lost_its_oldest;
  starts_.clear();
  if (afternoon_start > 0 && afternoon_start < turns_.size()) starts_.push_back(afternoon_start);
}

}  // namespace cunicolaria
