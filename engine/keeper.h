// Where the game in progress is kept between runs of the program: the history of
// the afternoon, the player's map and what the hints have told, handed to the
// keeper whenever they change and handed back by it at the next start. The
// browser keeps them in its storage, the terminal in a file of the player's
// state folder (kept_game_text()); the plain mode keeps them only in memory,
// where the session holds them anyway. What a page beside the game is told is
// the onlooker's (engine/onlooker.h).
#pragma once

#include <string>
#include <string_view>

#include "engine/history.h"
#include "engine/state_formats.h"

namespace cunicolaria {

class GameKeeper {
 public:
  virtual ~GameKeeper() = default;

  // The history kept by an earlier run (history_text()), to go on from; empty for
  // a new game. play() asks once, before the first game.
  virtual std::string kept_history() { return {}; }
  // The history after it changed: a turn start was added, ANNULLA went back, an
  // ending was taken back. `object_count` is what history_text() needs.
  virtual void keep(const History& /*history*/, int /*object_count*/) {}
  // No game in progress any more: an ending has begun, the game starts over, or
  // the program stops. A game closed from here on cannot be continued.
  virtual void forget() {}
  // The kept history could not be used, for this reason (a short Italian phrase);
  // a new game starts instead.
  virtual void refused(std::string_view /*reason*/) {}

  // The player's map, which is the player's and not the game's: what an earlier
  // run kept (MapKnowledge::text()), empty for none; asked once, at the first
  // turn start. A map that does not fit the tables is dropped without a word.
  virtual std::string kept_map() { return {}; }
  // The map at every turn start and whenever it changed (MapKnowledge::text()),
  // before the history that goes with it is handed over.
  virtual void keep_map(std::string_view /*knowledge*/) {}
  // Whether keep_map() keeps anything: the map's text is only made for a keeper
  // that does, so that a turn of the plain mode costs no writing of it.
  virtual bool keeps_map() const { return false; }
  // What the story's hints have told in this afternoon, as the story writes it,
  // after it changed; kept with the game in progress.
  virtual void keep_hints(std::string_view /*hints*/) {}
  // The hints kept with the game in progress that this run goes on from; empty for
  // a new game, and once that game has ended or started over.
  virtual std::string kept_hints() { return {}; }
};

// The terminal's and the plain mode's keeper: the history lives in the session's
// memory and goes with the program.
class KeptInMemory : public GameKeeper {};

// --- The game in progress in one text ---------------------------------------------

// Everything a keeper that writes one file keeps: the history as history_text()
// writes it, the map as MapKnowledge::text() writes it, the hints as the story
// writes them; the last two empty when there is nothing to keep.
struct KeptGame {
  std::string history;
  std::string map;
  std::string hints;
};

// The history, then a line "mappa <map>" and a line "suggerimenti <hints>" when
// they are not empty.
std::string kept_game_text(const KeptGame& game);
// The three parts of a kept_game_text(): the lines of the map and the hints at the
// end are taken off, and whatever is before them is the history, for
// read_history() to judge (a history's lines hold numbers only). A text kept
// before the map and the hints were, the history alone, gives no map and no hints.
KeptGame kept_game_from_text(std::string_view text);

}  // namespace cunicolaria
