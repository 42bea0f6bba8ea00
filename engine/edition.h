// The edition's side of a session, around the game as an interpreter's features
// are around a story: the history of the afternoon and its keeper, the edition's
// own words (ANNULLA first), and what else outlives a restart. play() owns one;
// every game of the session reaches it as Game::edition.
#pragma once

#include <any>
#include <array>
#include <cstddef>
#include <string_view>

#include "data/messages.h"
#include "engine/history.h"
#include "engine/keeper.h"
#include "engine/map_view.h"
#include "engine/routines.h"

namespace cunicolaria {

class Game;

// The one table of the edition's words: the engine's own (ANNULLA first), then
// those the story's bindings add.
class EditionWords {
 public:
  static constexpr std::size_t kMostWords = 8;

  explicit EditionWords(const StoryBindings& story);
  // The word that `line` is, alone, in any case and with blanks around it, in
  // `language`: the word itself in Italian, its translation in the catalogue
  // otherwise ("UNDO"; several words are "HINT, HINTS"). Null when the line is
  // anything else. Whether the vocabulary has the word is the game's to check.
  const EditionWord* find(std::string_view line, Language language) const;
  // ANNULLA, the word that also answers the play-again question.
  const EditionWord& take_back() const { return words_[0]; }

 private:
  void add(const EditionWord& word);

  std::array<EditionWord, kMostWords> words_{};
  std::size_t count_ = 0;
  std::size_t longest_ = 0;
};

class Edition {
 public:
  Edition(HistoryKeeper& keeper, const StoryBindings& story) : keeper(keeper), words(story) {}
  Edition(const Edition&) = delete;
  Edition& operator=(const Edition&) = delete;

  // The turn start of `game` has been shown and its clock has moved.
  void turn_started(const Game& game);
  // The turn start has been shown again without the clock, after an edition word.
  void turn_shown_again(const Game& game) { map.turn_shown_again(game, keeper); }
  // A failure ending has begun: it can be taken back at the play-again question.
  void failure_begins();
  // The victory has begun: it is final, and the afternoon's history goes.
  void victory_begins();
  bool ending_can_be_taken_back() const { return failure_begun_; }
  void ending_taken_back() { failure_begun_ = false; }
  // The game starts over: after a failure the new afternoon's history starts
  // afresh; after the insult the old one stays until the new one takes a turn.
  void starting_over();
  // The program stops.
  void program_stops();

  HistoryKeeper& keeper;
  History history;
  EditionWords words;
  PlayerMap map;  // what MAPPA shows: the rooms visited and the exits taken
  // What SUGGERIMENTO has told: the story's own record, which the engine only holds.
  std::any hints;

 private:
  bool failure_begun_ = false;
};

// MAPPA: the places visited, floor by floor, with the exits taken.
void show_map(Game& game);
// ANNULLA at the prompt: back to the turn start before the latest one, or the line
// that there is nothing earlier.
void take_back_a_move(Game& game);
// ANNULLA at the play-again question: back to the turn start before the fatal
// command, the ending undone; unwinds to the session loop, which goes on from
// there. Returns, after the line that there is nothing earlier, only when the
// history is empty.
void take_back_the_ending(Game& game);

}  // namespace cunicolaria
