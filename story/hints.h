// SUGGERIMENTO: progressive hints that know where the player stands and how much
// of the afternoon is left. The texts are data (data/hints.txt); what counts as
// solved, what each obstacle costs in minutes, the quickest order of the rest and
// the commands that solve the next one are read from the game's state here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/messages.h"

namespace cunicolaria {

class Game;

// The levels of every hint: a nudge, a direction, the solution.
constexpr int kHintLevels = 3;

// The commands of a solution, one per line typed.
struct Commands {
  std::array<std::string_view, 96> items{};
  std::size_t count = 0;
  std::span<const std::string_view> all() const { return {items.data(), count}; }
};

// One obstacle between the player and the dean's victory.
struct Puzzle {
  const char* id;     // its section in data/hints.txt
  std::size_t index;  // its place in puzzles()

  bool solved(const Game& g) const;
  // Open, needed, and with whatever it depends on done: its solution can be typed now.
  bool worth_hinting(const Game& g) const;
  // The commands that solve it from where the player stands, one per line typed.
  Commands solution(const Game& g) const;
};

// Every obstacle: the gate and the card, the player's own name, then those of
// the afternoon's plan, and the dean.
std::span<const Puzzle> puzzles();
constexpr std::size_t kPuzzleCount = 17;

// The quickest way through the rest of the afternoon, as the hints follow it.
struct Forecast {
  // The section of data/hints.txt that says why the afternoon is lost: empty
  // while some way still reaches the dean before the sunset.
  std::string_view lost;
  // The minutes to the dean's desk by the quickest way, the last command
  // included; 0 when no way reaches him at all.
  int needed = 0;
  // The minutes left before the sunset.
  int left = 0;
  // The obstacles in the order the hints take them, the dean last.
  std::vector<std::size_t> order;
  // Whether Romolo is waited for at the watch, which gives every minute back:
  // only where waiting with ASPETTA would not fit.
  bool at_the_watch = false;
};

// The plan from where the player stands: an exact search over the orders of the
// open obstacles, each costing the minutes that the game's routines spend on it.
Forecast forecast(const Game& game);

// The hints seen in this afternoon: for each puzzle, the last level shown.
struct HintProgress {
  std::array<std::uint8_t, kPuzzleCount> shown{};

  // As the keepers keep it with the game in progress: digits, one per puzzle.
  std::string text() const;
  // Takes `text` back when it fits these puzzles; false leaves the progress alone.
  bool take_text(std::string_view text);
};

// The reply to SUGGERIMENTO: the next level of the hint for the first obstacle
// of the plan, the signatures, the time left and whether the plan fits; or, when
// no way wins any more, why. Marks the level as seen.
std::vector<std::string> next_hint(const Game& game, HintProgress& progress);

// The lines of one level (1 to 3) of one puzzle's hint, as next_hint shows them,
// without the heading, the signatures and the time.
std::vector<std::string> hint_level(const Game& game, std::size_t puzzle, int level);

// The text of one level of a section of data/hints.txt as the screen shows it,
// broken at its width, with nothing filled in; empty when there is no such text.
std::vector<std::string> hint_text(std::string_view section, int level,
                                   Language language = kItalian);

// The commands that the lines of a solution list, as the player reads them, a
// repeated one as many times as it is to be typed; empty when there are none.
std::vector<std::string> commands_in(const std::vector<std::string>& lines,
                                     Language language = kItalian);

}  // namespace cunicolaria
