// Action routines and timed events are bound to their numbers in one table.
#pragma once

#include <array>

namespace cunicolaria {

class Game;

using Routine = void (*)(Game&);

constexpr int kMaxRoutine = 120;
constexpr int kTimers = 5;

// A word of the edition, around the game (ANNULLA and the like): a command line that
// is the word alone runs `run`, before the parser, costing no minute. `word` is
// upper case; a null word ends a table.
struct EditionWord {
  const char* word = nullptr;
  Routine run = nullptr;
};
constexpr int kStoryEditionWords = 4;

struct StoryBindings {
  std::array<Routine, kMaxRoutine + 1> routines{};  // index 0 unused
  std::array<Routine, kTimers + 1> timer_events{};  // timer_1 to timer_5; index 0 unused
  // The title screen and introduction, which also set the starting room and timers.
  Routine introduction = nullptr;
  // The edition's words that the story adds, after the engine's own.
  std::array<EditionWord, kStoryEditionWords> edition_words{};
};

}  // namespace cunicolaria
