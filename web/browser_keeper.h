// The browser's keeper of the game in progress, and the page beside the game's
// text. The history of the afternoon, the map and the hints told are kept in
// storage items of their own (web/host.js), so that a reload or a closed tab can
// go on with every step still undoable; the page shows the buttons for ANNULLA,
// the map panel and the hints beside the text. Built only with Emscripten.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "engine/keeper.h"
#include "engine/onlooker.h"

namespace cunicolaria {

class BrowserKeeper : public GameKeeper {
 public:
  // `console`: the page's, whose text is kept with the game; `kept`: the history
  // the page offered to continue, empty for a new game.
  BrowserKeeper(Console& console, std::string kept)
      : console_(console), kept_(std::move(kept)), going_on_(!kept_.empty()) {}

  std::string kept_history() override { return std::move(kept_); }
  void keep(const History& history, int object_count) override;
  void forget() override;
  void refused(std::string_view reason) override;
  // The player's map, in a storage item of its own (web/map.js), which outlives
  // the game in progress: it is the player's.
  std::string kept_map() override;
  void keep_map(std::string_view knowledge) override;
  bool keeps_map() const override { return true; }
  void keep_hints(std::string_view hints) override;
  std::string kept_hints() override;

 private:
  Console& console_;
  std::string kept_;
  bool going_on_;  // the kept game goes on: the hints kept with it are its own
};

class BrowserPage : public Onlooker {
 public:
  void reading_command(bool can_go_back) override;
  void reading_play_again() override;
  void saved_game_restored() override;
  bool draws_map() const override { return true; }
  void map_drawn(std::string_view drawing) override;
  bool map_emptied() override;
  bool asked_beside() override;
  void replied_beside(const std::vector<std::string>& lines) override;
};

}  // namespace cunicolaria
