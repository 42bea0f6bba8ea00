// The terminal's keeper of the game in progress: the history of the afternoon,
// the player's map and the hints told, in one file of the player's state folder
// (console/kept_game.h, kept_game_text()), written at every turn start and after
// every hint, and offered again, before the title, at the next start.
#pragma once

#include <string>
#include <string_view>

#include "console/kept_game.h"
#include "console/terminal_console.h"
#include "engine/keeper.h"

namespace cunicolaria {

class TerminalKeeper : public GameKeeper {
 public:
  TerminalKeeper(TerminalConsole& console, KeptGameFile& file) : console_(console), file_(file) {}

  // Before the title: says why nothing will be kept, or asks whether to go on
  // with the kept game (unless `ask` is false, for a new afternoon). Throws
  // EndOfInput when the keyboard ends meanwhile, and the kept game stays.
  void offer(bool ask);
  // Whether a game in progress stays kept for the next start.
  bool game_kept() const { return file_.holds_a_game(); }
  // Whether the last turn start could not be kept, so that the game kept for
  // the next start is an earlier one.
  bool behind() const { return failure_said_; }

  std::string kept_history() override { return std::move(offered_.history); }
  void keep(const History& history, int object_count) override;
  void forget() override;
  void refused(std::string_view reason) override;
  std::string kept_map() override { return std::move(offered_.map); }
  void keep_map(std::string_view knowledge) override { game_.map = knowledge; }
  bool keeps_map() const override { return true; }
  std::string kept_hints() override { return std::move(offered_.hints); }
  void keep_hints(std::string_view hints) override;

 private:
  // Writes the game in progress as it stands: its history, its map, its hints.
  void write();

  TerminalConsole& console_;
  KeptGameFile& file_;
  KeptGame offered_;           // the game the player chose to go on with
  KeptGame game_;              // the game in progress as it is kept
  bool failure_said_ = false;  // a failed keeping is said once, until one succeeds
};

}  // namespace cunicolaria
