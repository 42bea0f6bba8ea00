// Action routines and timed events are bound to their numbers in one table.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace cunicolaria {

class Game;

using Routine = void (*)(Game&);

constexpr int kMaxRoutine = 120;
constexpr int kTimers = 5;

// The reply of an edition word as lines, for a page that shows it beside the
// game's text.
using Reply = std::vector<std::string> (*)(Game&);

// A word of the edition, around the game (ANNULLA and the like): a command line that
// is the word alone runs `run`, before the parser, costing no minute. `word` is
// upper case; a null word ends a table.
struct EditionWord {
  const char* word = nullptr;
  Routine run = nullptr;
  // What the word alone does as the answer to a yes/no question, which is never
  // a yes or a no; the question is then asked again on the next line. Null: a
  // line, between empty ones, that the word is for the prompt.
  Routine at_question = nullptr;
  // The word's reply for the page's own control for it (engine/onlooker.h); null
  // when the page has none.
  Reply beside = nullptr;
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
