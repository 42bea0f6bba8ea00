// The browser's keeper of the game in progress: the history of the afternoon in
// a storage item of its own (web/host.js), so that a reload or a closed tab can
// go on with every step still undoable. Built only with Emscripten.
#pragma once

#include <string>

#include "engine/keeper.h"

namespace cunicolaria {

class BrowserKeeper : public HistoryKeeper {
 public:
  // `kept`: the history the page offered to continue, empty for a new game.
  explicit BrowserKeeper(std::string kept) : kept_(std::move(kept)) {}

  std::string kept_history() override { return std::move(kept_); }
  void keep(const History& history, int object_count) override;
  void forget() override;
  void saved_game_restored() override;
  void refused(std::string_view reason) override;

 private:
  std::string kept_;
};

}  // namespace cunicolaria
