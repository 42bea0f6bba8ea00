#include "engine/session.h"

#include <array>
#include <charconv>
#include <vector>

#include "engine/game.h"

namespace cunicolaria {

namespace {

constexpr long kSnapshotFormat = 1;
constexpr std::size_t kUnsavedValues = 7;

// The values a snapshot holds after the sixteen saved ones, in their order.
std::array<int*, kUnsavedValues> unsaved_values(State& s, Command& c) {
  return {&s.shown_room,      &s.outdoors, &s.card_shown,  &s.smile_toggle,
          &s.directions_only, &s.score,    &c.object_index};
}

// Whole numbers separated by single blanks, nothing else.
bool read_numbers(std::string_view text, std::vector<long>& numbers) {
  constexpr std::size_t kMostNumbers = 2 + kMaxObjects + kSavedScalars + kUnsavedValues;
  const char* pos = text.data();
  const char* end = pos + text.size();
  while (pos < end) {
    if (numbers.size() == kMostNumbers) return false;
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

}  // namespace

std::string snapshot_text(const Game& game) {
  State state = game.state;
  Command command = game.command;
  std::string text =
      std::to_string(kSnapshotFormat) + ' ' + std::to_string(game.tables.object_count);
  for (int k = 1; k <= game.tables.object_count; ++k) {
    text += ' ' + std::to_string(state.location[static_cast<std::size_t>(k)]);
  }
  for (const int* value : saved_scalars(state)) text += ' ' + std::to_string(*value);
  for (const int* value : unsaved_values(state, command)) text += ' ' + std::to_string(*value);
  return text;
}

std::string resume_snapshot(Game& game, std::string_view snapshot) {
  const int object_count = game.tables.object_count;
  std::vector<long> numbers;
  if (!read_numbers(snapshot, numbers) || numbers.size() < 2) return "i dati sono illeggibili";
  if (numbers[0] != kSnapshotFormat || numbers[1] != object_count) {
    return "viene da un'altra versione del gioco";
  }
  const std::size_t wanted =
      2 + static_cast<std::size_t>(object_count) + kSavedScalars + kUnsavedValues;
  if (numbers.size() != wanted) return "i dati sono incompleti";

  State state;
  Command command;
  std::size_t next = 2;
  for (int k = 1; k <= object_count; ++k) {
    const long where = numbers[next++];
    if (!within(where, -kMaxRooms, kMaxRooms) && where != kNotInPlay)
      return "i dati non sono validi";
    state.location[static_cast<std::size_t>(k)] = static_cast<int>(where);
  }
  for (int* value : saved_scalars(state)) {
    if (!within(numbers[next], -kLargestSavedValue, kLargestSavedValue))
      return "i dati non sono validi";
    *value = static_cast<int>(numbers[next++]);
  }
  for (int* value : unsaved_values(state, command)) {
    if (!within(numbers[next], -kLargestSavedValue, kLargestSavedValue))
      return "i dati non sono validi";
    *value = static_cast<int>(numbers[next++]);
  }
  const bool flags_fit = within(state.outdoors, 0, 1) && within(state.card_shown, 0, 1) &&
                         within(state.smile_toggle, 0, 1) && within(state.directions_only, 0, 1);
  if (!within(state.room, 1, game.tables.room_count) ||
      !within(state.shown_room, 0, game.tables.room_count) || !flags_fit ||
      !within(command.object_index, 0, object_count)) {
    return "i dati non sono validi";
  }
  game.state = state;
  game.command.object_index = command.object_index;
  return {};
}

int play(Console& console, const StoryBindings& story, std::string_view data,
         std::string_view snapshot) {
  Screen screen(console);
  bool resuming = !snapshot.empty();
  while (true) {
    try {
      Game game(screen, story, data);
      if (resuming) {
        resuming = false;
        game.load_tables();
        const std::string refused = resume_snapshot(game, snapshot);
        if (refused.empty()) game.turn_loop();
        console.snapshot_refused(refused);
        continue;
      }
      game.run();
    } catch (const GameEnd& end) {
      console.turn_started({});  // no game in progress any more
      if (end.kind == GameEnd::Kind::restart) continue;
      try {
        console.flush();
      } catch (const EndOfOutput&) {
      }
      return end.kind == GameEnd::Kind::failed ? 1 : 0;
    } catch (const EndOfInput&) {
      try {
        screen.end_open_line();
        console.flush();
      } catch (const EndOfOutput&) {
      }
      return 0;
    } catch (const EndOfOutput&) {
      return 0;
    }
  }
}

}  // namespace cunicolaria
