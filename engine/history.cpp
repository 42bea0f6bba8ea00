#include "engine/history.h"

#include <algorithm>
#include <utility>

namespace cunicolaria {

// --- The history -------------------------------------------------------------------

void History::record(const TurnStart& turn) {
  // The oldest go before the new one comes, so that the vector never grows past
  // its bound (a growth copies the whole history, and both copies count).
  if (turns_.size() == kMostTurnStarts) {
    const std::size_t dropped = kMostTurnStarts / 10;
    turns_.erase(turns_.begin(), turns_.begin() + static_cast<std::ptrdiff_t>(dropped));
    afternoon_start_ -= std::min(afternoon_start_, dropped);
  }
  turns_.push_back(turn);
  if (afternoon_start_ > 0 && turns_.size() - afternoon_start_ >= 2) {
    turns_.erase(turns_.begin(), turns_.begin() + static_cast<std::ptrdiff_t>(afternoon_start_));
    afternoon_start_ = 0;
  }
}

bool History::go_back() {
  if (turns_.size() < 2) return false;
  turns_.pop_back();
  if (turns_.size() <= afternoon_start_) afternoon_start_ = 0;  // back in the old afternoon
  return true;
}

void History::start_over() {
  afternoon_start_ = turns_.size();
}

void History::clear() {
  turns_.clear();
  afternoon_start_ = 0;
}

void History::assign(std::vector<TurnStart> turns, std::size_t afternoon_start) {
  turns_ = std::move(turns);
  afternoon_start_ = std::min(afternoon_start, turns_.size());
}

}  // namespace cunicolaria
