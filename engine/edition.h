// The edition's side of a session, around the game as an interpreter's features
// are around a story: the history of the afternoon and its keeper, the page's
// onlooker, the edition's own words (ANNULLA first), and what else outlives a
// restart. play() owns one; every game of the session reaches it as Game::edition.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "data/messages.h"
#include "engine/history.h"
#include "engine/keeper.h"
#include "engine/map_view.h"
#include "engine/onlooker.h"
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

// What SUGGERIMENTO has told in an afternoon: the story's own record
// (story/hints.h), which the engine holds without looking into it.
struct HintProgress;

class Edition {
 public:
  Edition(GameKeeper& keeper, Onlooker& onlooker, const StoryBindings& story)
      : keeper(keeper), onlooker(onlooker), words(story) {}
  Edition(const Edition&) = delete;
  Edition& operator=(const Edition&) = delete;

  // The turn start of `game` has been shown and its clock has moved.
  void turn_started(const Game& game);
  // The turn start has been shown again without the clock, after an edition word.
  void turn_shown_again(const Game& game) { map.turn_shown_again(game, keeper, onlooker); }
  // A failure ending has begun: it can be taken back at the play-again question.
  void failure_begins();
  // The victory has begun: it is final, and the afternoon's history goes.
  void victory_begins();
  bool ending_can_be_taken_back() const { return failure_begun_; }
  // The ending was taken back: the game is in progress again, and kept again
  // whole (its map and hints first, then its history).
  void ending_taken_back(int object_count);
  // The game starts over: after a failure the new afternoon's history starts
  // afresh; after the insult the old one stays until the new one takes a turn.
  // Either way the new afternoon's hints are still to be told.
  void starting_over();
  // The program stops.
  void program_stops();
  // SUGGERIMENTO told something: `text` is the story's record of it, as the
  // story writes it, for the keeper.
  void hints_told(std::string text);

  GameKeeper& keeper;
  Onlooker& onlooker;
  History history;
  EditionWords words;
  PlayerMap map;  // what MAPPA shows: the rooms visited and the exits taken
  // What SUGGERIMENTO has told in this afternoon, null before its first hint. The
  // story makes it, and the deleter it binds there goes with the pointer, so that
  // the engine holds and drops a record whose type it never sees whole.
  std::shared_ptr<HintProgress> hints;

 private:
  bool failure_begun_ = false;
  std::string hints_text_;  // the hints' record as last handed to the keeper
};

// MAPPA: the places visited, floor by floor, with the exits taken.
void show_map(Game& game);
// MAPPA as the answer to a yes/no question: the map between empty lines.
void show_map_at_question(Game& game);
// ANNULLA at the prompt: back to the turn start before the latest one, or the line
// that there is nothing earlier.
void take_back_a_move(Game& game);
// ANNULLA at a yes/no question: at the play-again question after a failure, back
// to the turn start before the fatal command, the ending undone; unwinds to the
// session loop, which goes on from there. Returns, after the line that there is
// nothing earlier, only when the history is empty; at any other question it is
// no answer and does nothing.
void take_back_the_ending(Game& game);
// The line of the edition's that comes before the play-again question when the
// ending can be taken back: ANNULLA there takes the last move back.
void tell_of_taking_back_the_ending(Game& game);

}  // namespace cunicolaria
