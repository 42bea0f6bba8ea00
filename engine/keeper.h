// Where the game in progress is kept between runs of the program: the history of
// the afternoon, handed to the keeper whenever it changes and handed back by it
// at the next start. The browser keeps it in its storage; the terminal and the
// plain mode keep it only in memory, where the session holds it anyway.
#pragma once

#include <string>
#include <string_view>

#include "engine/history.h"
#include "engine/state_formats.h"

namespace cunicolaria {

class HistoryKeeper {
 public:
  virtual ~HistoryKeeper() = default;

  // The history kept by an earlier run (history_text()), to go on from; empty for
  // a new game. play() asks once, before the first game.
  virtual std::string kept_history() { return {}; }
  // The history after it changed: a turn start was added, ANNULLA went back, an
  // ending was taken back. `object_count` is what history_text() needs.
  virtual void keep(const History& /*history*/, int /*object_count*/) {}
  // No game in progress any more: an ending has begun, the game starts over, or
  // the program stops. A game closed from here on cannot be continued.
  virtual void forget() {}
  // RIPRENDI took the saved game. It prints nothing then; a keeper whose player
  // sees no file (the browser) may say so beside the game's screen.
  virtual void saved_game_restored() {}
  // The game is about to read a command; `can_go_back` says whether ANNULLA has a
  // turn start to go back to. A page enables its button for ANNULLA by it.
  virtual void reading_command(bool /*can_go_back*/) {}
  // The game is about to read the answer to the play-again question, after an
  // ending that ANNULLA can take back.
  virtual void reading_play_again() {}
  // The kept history could not be used, for this reason (a short Italian phrase);
  // a new game starts instead.
  virtual void refused(std::string_view /*reason*/) {}

  // The player's map, which is the player's and not the game's: what an earlier
  // run kept (MapKnowledge::text()), empty for none; asked once, at the first
  // turn start. A map that does not fit the tables is dropped without a word.
  virtual std::string kept_map() { return {}; }
  // Whether keep_map wants the map: the others are spared drawing it every turn.
  virtual bool keeps_map() const { return false; }
  // The map at every turn start: `knowledge` to keep, `drawing` to show
  // (map_drawing()).
  virtual void keep_map(std::string_view /*knowledge*/, std::string_view /*drawing*/) {}
  // Whether the player emptied the map since the last turn start; the map then
  // starts again from the room of that turn start.
  virtual bool map_forgotten() { return false; }
  // What the story's hints have told in this afternoon, as the story writes it,
  // after it changed; kept with the game in progress.
  virtual void keep_hints(std::string_view /*hints*/) {}
  // The hints kept with the game in progress that this run goes on from; empty for
  // a new game, and once that game has ended or started over.
  virtual std::string kept_hints() { return {}; }
};

// The terminal's and the plain mode's keeper: the history lives in the session's
// memory and goes with the program.
class KeptInMemory : public HistoryKeeper {};

}  // namespace cunicolaria
