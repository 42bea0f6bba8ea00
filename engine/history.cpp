#include "engine/history.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace cunicolaria {

// --- The history -------------------------------------------------------------------

void History::record(const TurnStart& turn) {
  turns_.push_back(turn);
  if (afternoon_start_ > 0 && turns_.size() - afternoon_start_ >= 2) {
    turns_.erase(turns_.begin(), turns_.begin() + static_cast<std::ptrdiff_t>(afternoon_start_));
    afternoon_start_ = 0;
  }
  if (turns_.size() > kMostTurnStarts) {
    const std::size_t dropped = kMostTurnStarts / 10;
    turns_.erase(turns_.begin(), turns_.begin() + static_cast<std::ptrdiff_t>(dropped));
    afternoon_start_ -= std::min(afternoon_start_, dropped);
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

// --- Its text ----------------------------------------------------------------------

namespace {

// The format of a history; 1 was a single game kept before its turn start.
constexpr long kHistoryFormat = 2;
constexpr long kOneGameFormat = 1;
constexpr std::size_t kUnsavedValues = 7;

// The values a turn start holds after the sixteen saved ones, in their order.
std::array<int*, kUnsavedValues> unsaved_values(TurnStart& t) {
  State& s = t.state;
  return {&s.shown_room,      &s.outdoors, &s.card_shown,  &s.smile_toggle,
          &s.directions_only, &s.score,    &t.object_index};
}

void append_turn(std::string& text, const TurnStart& turn, int object_count) {
  TurnStart t = turn;
  for (int k = 1; k <= object_count; ++k) {
    if (k > 1) text += ' ';
    text += std::to_string(t.state.location[static_cast<std::size_t>(k)]);
  }
  for (const int* value : saved_scalars(t.state)) (text += ' ') += std::to_string(*value);
  for (const int* value : unsaved_values(t)) (text += ' ') += std::to_string(*value);
}

// Whole numbers separated by single blanks, nothing else, at most `most` of them.
bool read_numbers(std::string_view text, std::size_t most, std::vector<long>& numbers) {
  numbers.clear();
  const char* pos = text.data();
  const char* end = pos + text.size();
  while (pos < end) {
    if (numbers.size() == most) return false;
    long value = 0;
    const auto [next, error] = std::from_chars(pos, end, value);
    if (error != std::errc{} || next - pos > 10) return false;
    numbers.push_back(value);
    pos = next;
    if (pos == end) break;
    if (*pos++ != ' ' || pos == end) return false;
  }
  return true;
}

bool within(long value, long lowest, long highest) {
  return value >= lowest && value <= highest;
}

constexpr const char* kIllegible = "i dati sono illeggibili";
constexpr const char* kOtherVersion = "viene da un'altra versione del gioco";
constexpr const char* kIncomplete = "i dati sono incompleti";
constexpr const char* kInvalid = "i dati non sono validi";

std::size_t numbers_per_turn(int object_count) {
  return static_cast<std::size_t>(object_count) + kSavedScalars + kUnsavedValues;
}

// One turn start from exactly numbers_per_turn() numbers; the reason when it does not fit.
std::string read_turn(const std::vector<long>& numbers, std::size_t next, const Tables& tables,
                      TurnStart& turn) {
  const int object_count = tables.object_count;
  TurnStart t;
  for (int k = 1; k <= object_count; ++k) {
    const long where = numbers[next++];
    if (!within(where, -kMaxRooms, kMaxRooms) && where != kNotInPlay) return kInvalid;
    t.state.location[static_cast<std::size_t>(k)] = static_cast<int>(where);
  }
  for (int* value : saved_scalars(t.state)) {
    if (!within(numbers[next], -kLargestSavedValue, kLargestSavedValue)) return kInvalid;
    *value = static_cast<int>(numbers[next++]);
  }
  for (int* value : unsaved_values(t)) {
    if (!within(numbers[next], -kLargestSavedValue, kLargestSavedValue)) return kInvalid;
    *value = static_cast<int>(numbers[next++]);
  }
  const State& s = t.state;
  const bool flags_fit = within(s.outdoors, 0, 1) && within(s.card_shown, 0, 1) &&
                         within(s.smile_toggle, 0, 1) && within(s.directions_only, 0, 1);
  if (!within(s.room, 1, tables.room_count) || !within(s.shown_room, 0, tables.room_count) ||
      !flags_fit || !within(t.object_index, 0, object_count)) {
    return kInvalid;
  }
  turn = t;
  return {};
}

// The single game of format 1: "1 <object count> <numbers of one turn start>".
KeptHistory read_one_game(const std::vector<long>& numbers, const Tables& tables) {
  KeptHistory kept;
  if (numbers.size() != 2 + numbers_per_turn(tables.object_count)) {
    kept.refused = kIncomplete;
    return kept;
  }
  TurnStart turn;
  kept.refused = read_turn(numbers, 2, tables, turn);
  if (kept.refused.empty()) {
    kept.history.assign({turn}, 0);
    kept.before_the_clock = true;
  }
  return kept;
}

}  // namespace

std::string history_text(const History& history, int object_count) {
  std::string text = std::to_string(kHistoryFormat) + ' ' + std::to_string(object_count) + ' ' +
                     std::to_string(history.size()) + ' ' +
                     std::to_string(history.afternoon_start()) + '\n';
  text.reserve(text.size() + history.size() * numbers_per_turn(object_count) * 3);
  for (const TurnStart& turn : history.turns()) {
    append_turn(text, turn, object_count);
    text += '\n';
  }
  return text;
}

KeptHistory read_history(std::string_view text, const Tables& tables) {
  KeptHistory kept;
  const int object_count = tables.object_count;
  const std::size_t per_turn = numbers_per_turn(object_count);
  std::vector<long> numbers;
  const std::size_t first_end = std::min(text.find('\n'), text.size());
  if (!read_numbers(text.substr(0, first_end), 2 + per_turn, numbers) || numbers.size() < 2) {
    kept.refused = kIllegible;
    return kept;
  }
  if (numbers[1] != object_count) {
    kept.refused = kOtherVersion;
    return kept;
  }
  if (numbers[0] == kOneGameFormat && first_end == text.size()) {
    return read_one_game(numbers, tables);
  }
  if (numbers[0] != kHistoryFormat) {
    kept.refused = kOtherVersion;
    return kept;
  }
  if (numbers.size() != 4) {
    kept.refused = kIllegible;
    return kept;
  }
  const long count = numbers[2];
  const long afternoon_start = numbers[3];
  // An afternoon begun by a restart holds one turn start: its second drops the old one.
  if (!within(count, 1, static_cast<long>(History::kMostTurnStarts)) ||
      (afternoon_start != 0 && afternoon_start != count - 1)) {
    kept.refused = kInvalid;
    return kept;
  }

  std::vector<TurnStart> turns;
  turns.reserve(static_cast<std::size_t>(count));
  std::string_view rest = text.substr(first_end);
  for (long i = 0; i < count; ++i) {
    // Each turn start is a line of its own after the first line's end.
    if (rest.empty() || rest.front() != '\n') {
      kept.refused = kIncomplete;
      return kept;
    }
    rest.remove_prefix(1);
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    if (!read_numbers(rest.substr(0, end), per_turn, numbers)) {
      kept.refused = kIllegible;
      return kept;
    }
    if (numbers.size() != per_turn) {
      kept.refused = kIncomplete;
      return kept;
    }
    TurnStart turn;
    kept.refused = read_turn(numbers, 0, tables, turn);
    if (!kept.refused.empty()) return kept;
    turns.push_back(turn);
    rest.remove_prefix(end);
  }
  if (rest != "\n") {
    kept.refused = rest.empty() ? kIncomplete : kIllegible;
    return kept;
  }
  kept.history.assign(std::move(turns), static_cast<std::size_t>(afternoon_start));
  return kept;
}

}  // namespace cunicolaria
