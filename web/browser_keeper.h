// The browser's keeper of the game in progress: the history of the afternoon in
// a storage item of its own (web/host.js), so that a reload or a closed tab can
// go on with every step still undoable. Built only with Emscripten.
#pragma once

#include <string>

#include "console/console.h"
#include "engine/keeper.h"

namespace cunicolaria {

class BrowserKeeper : public HistoryKeeper {
 public:
  // `console`: the page's, whose text is kept with the game; `kept`: the history
  // the page offered to continue, empty for a new game.
  BrowserKeeper(Console& console, std::string kept)
      : console_(console), kept_(std::move(kept)), going_on_(!kept_.empty()) {}

  std::string kept_history() override { return std::move(kept_); }
  void keep(const History& history, int object_count) override;
  void forget() override;
  void saved_game_restored() override;
  void refused(std::string_view reason) override;
  // The player's map, in a storage item of its own (web/map.js).
  std::string kept_map() override;
  bool keeps_map() const override { return true; }
  void keep_map(std::string_view knowledge, std::string_view drawing) override;
  bool map_forgotten() override;
  void reading_command(bool can_go_back) override;
  void reading_play_again() override;
  void keep_hints(std::string_view hints) override;
  std::string kept_hints() override;

 private:
  Console& console_;
  std::string kept_;
  bool going_on_;  // the kept game goes on: the hints kept with it are its own
};

}  // namespace cunicolaria
