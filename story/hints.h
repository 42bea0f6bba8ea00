// SUGGERIMENTO: progressive hints that know where the player stands. The texts
// are data (data/hints.txt); when an obstacle counts as solved, when it is worth
// hinting and which commands solve it are read from the game's state here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cunicolaria {

class Game;

// The levels of every hint: a nudge, a direction, the solution.
constexpr int kHintLevels = 3;

// The commands of a solution, one per line typed.
struct Commands {
  std::array<std::string_view, 64> items{};
  std::size_t count = 0;
  std::span<const std::string_view> all() const { return {items.data(), count}; }
};

// One obstacle between the player and the dean's victory.
struct Puzzle {
  const char* id;     // its section in data/hints.txt
  std::size_t index;  // its place in puzzles()

  bool solved(const Game& g) const;
  bool worth_hinting(const Game& g) const;
  // The commands that solve it from where the player stands, one per line typed.
  Commands solution(const Game& g) const;
};

// Every obstacle, in the order in which the hints take them.
std::span<const Puzzle> puzzles();
constexpr std::size_t kPuzzleCount = 17;

// The hints seen in this afternoon: for each puzzle, the last level shown.
struct HintProgress {
  std::array<std::uint8_t, kPuzzleCount> shown{};

  // As the browser keeps it with the game in progress: digits, one per puzzle.
  std::string text() const;
  // Takes `text` back when it fits these puzzles; false leaves the progress alone.
  bool take_text(std::string_view text);
};

// The reply to SUGGERIMENTO: the next level of the hint for the first unsolved
// puzzle worth hinting, then the signatures and the time left. Marks it as seen.
std::vector<std::string> next_hint(const Game& game, HintProgress& progress);

// The lines of one level (1 to 3) of one puzzle's hint, as next_hint shows them,
// without the signatures and the time.
std::vector<std::string> hint_level(const Game& game, std::size_t puzzle, int level);

// The line of level 3 that lists the commands begins with this; the commands
// follow, separated by ", ", and a full stop ends the last one.
inline constexpr std::string_view kCommandsIntro = "Scrivi, un comando alla volta: ";

// The texts of data/hints.txt by section and level, for the tests; empty when
// there is no such text.
std::vector<std::string> hint_text(std::string_view section, int level);

}  // namespace cunicolaria
