// A whole run of the program in plain mode, fed arbitrary keyboard bytes: title,
// turns, endings, restarts and the saved game, all in memory. The run must end
// with status 0 when the keys run out (or the screen closes), show nothing a
// terminal could take for a command, and leave behind only a well-formed save.
// The history of the afternoon holds at most one turn start per turn, and the
// history left at the end, kept and read back, goes back by as many ANNULLA as it
// has steps, each to exactly the turn start before, to its first turn start.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/plain_console.h"
#include "data/builtin_data.h"
#include "engine/keeper.h"
#include "engine/session.h"
#include "story/story.h"
#include "tests/fuzz/harness.h"
#include "tests/support/memory_files.h"

using namespace cunicolaria;

namespace {
// Far more than any sequence of keys of the fuzzer's lengths can show through
// the game's own texts; past it the screen closes and the game must stop quietly.
constexpr std::size_t kScreenLimit = 1 << 24;

// Follows the history through the keeper's calls with a copy of its own, made
// step by step (a whole copy only when the history changed by more than a step).
class MirrorKeeper : public GameKeeper {
 public:
  explicit MirrorKeeper(std::string kept = {}) : kept_(std::move(kept)) {}

  std::string kept_history() override { return kept_; }
  void keep(const History& history, int /*object_count*/) override {
    FUZZ_CHECK(!history.empty());
    const bool went_back =
        history.size() + 1 == turns.size() && history.latest() == turns[history.size() - 1];
    // Taken back to its start, the history does nothing but go back, step by step.
    FUZZ_CHECK(!only_going_back || went_back);
    if (went_back) {
      turns.pop_back();
    } else if (history.size() == turns.size() + 1) {
      turns.push_back(history.latest());
      ++turn_starts;
    } else {
      // A new afternoon (after a failure, or the insult's second turn start) is a
      // turn start; an ending taken back leaves the size as it was.
      if (history.size() != turns.size()) ++turn_starts;
      turns = history.turns();
    }
    in_progress = true;
    afternoon_start = history.afternoon_start();
    FUZZ_CHECK(history.size() <= turn_starts + initial);  // one turn start per turn at most
  }
  void forget() override { in_progress = false; }
  void refused(std::string_view /*reason*/) override { FUZZ_CHECK(false); }

  std::vector<TurnStart> turns;
  bool in_progress = false;
  bool only_going_back = false;
  std::size_t afternoon_start = 0;
  std::size_t turn_starts = 0;
  std::size_t initial = 0;  // the turn starts of the kept history

 private:
  std::string kept_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryFiles files;
  StringInput keyboard(std::string(reinterpret_cast<const char*>(data), size));
  fuzz::CheckedOutput screen(kScreenLimit, /*keep_text=*/false);
  PlainConsole console(keyboard, screen, files);
  MirrorKeeper keeper;

  const int status = play(console, story_bindings(), builtin_data(), keeper);
  FUZZ_CHECK(status == 0);

  // The game keeps one file, and what it keeps is exactly what save writes.
  for (const auto& [name, bytes] : files.files) {
    FUZZ_CHECK(name == "SITUAZ.SIT");
    FUZZ_CHECK(fuzz::canonical_save_file(bytes, fuzz::builtin_tables().object_count));
  }

  // The game left in progress, continued and taken back to its first turn start.
  if (!keeper.in_progress || screen.closed()) return 0;
  History left;
  left.assign(keeper.turns, keeper.afternoon_start);
  const std::size_t steps = left.size() - 1;
  std::string back;
  for (std::size_t i = 0; i <= steps; ++i) back += "ANNULLA\n";  // and one more
  MemoryFiles no_files;
  StringInput undo_keys(back);
  fuzz::CheckedOutput undo_screen(kScreenLimit, /*keep_text=*/false);
  PlainConsole undo_console(undo_keys, undo_screen, no_files);
  MirrorKeeper undo(history_text(left, fuzz::builtin_tables().object_count));
  undo.turns = keeper.turns;
  undo.initial = keeper.turns.size();
  undo.only_going_back = true;
  FUZZ_CHECK(play(undo_console, story_bindings(), builtin_data(), undo) == 0);
  FUZZ_CHECK(undo.turns.size() == 1);
  FUZZ_CHECK(undo.turns.front() == keeper.turns.front());
  return 0;
}
