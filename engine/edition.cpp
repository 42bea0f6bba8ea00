/*
 * Matches a typed line against the edition's words and carries out the engine's own two, while
 * keeping history, keeper and map in step with the game. A line goes through EditionWords::find to
 * an entry, whose function pointer then acts on the Game. ANNULLA restores a recorded turn start,
 * so turn_started must have recorded one first. What it may do at a question hangs on
 * failure_begun_, which failure_begins sets and the other endings and restarts clear.
 */
#include "engine/edition.h"

#include <algorithm>
#include <utility>

#include "engine/game.h"

namespace cunicolaria {

namespace {

// The engine's own words, ANNULLA first.
constexpr EditionWord kEngineWords[] = {
    {N_("ANNULLA"), take_back_a_move, take_back_the_ending, nullptr},
    {N_("MAPPA"), show_map, show_map_at_question, nullptr},
};

constexpr const char* kWentBack = N_("Torni indietro di una mossa.");
constexpr const char* kNothingEarlier =
    N_("Non c'è nulla da annullare: il pomeriggio è appena cominciato.");
constexpr const char* kNoFurther =
    N_("Non posso tornare più indietro: le mosse più vecchie non sono conservate.");
constexpr const char* kOnlyAtThePrompt =
    N_("Questa parola vale quando aspetto un comando: ora rispondi S o N.");
constexpr const char* kTakingBackTheEnding =
    N_("Se rispondi ANNULLA, ritiri l'ultima mossa e la partita continua.");

// Changes ASCII letters only; the bytes of accented letters pass through as they are.
char upper_ascii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Why ANNULLA can go back no further: the afternoon's start, or the bound past
// which the oldest turn starts went.
const char* nothing_earlier(const History& history) {
  return history.lost_its_oldest() ? kNoFurther : kNothingEarlier;
}

// Whether `line` is one of `words` ("HINT, HINTS"), in any case.
bool is_word(std::string_view line, std::string_view words) {
  // With "HINT, HINTS" the first pass takes "HINT" and drops five characters, comma included; the
  // blank goes next, leaving "HINTS" for the second pass.
  while (!words.empty()) {
    const std::size_t comma = words.find(',');
    const std::string_view word = words.substr(0, comma);
    words.remove_prefix(comma == std::string_view::npos ? words.size() : comma + 1);
    while (!words.empty() && words.front() == ' ') words.remove_prefix(1);
    // Equal lengths keep line[c] in range below.
    if (word.size() != line.size()) continue;
    bool same = true;
    // Only the typed side is raised to capitals, so the listed words must already be in capitals.
    for (std::size_t c = 0; c < word.size() && same; ++c) same = upper_ascii(line[c]) == word[c];
    if (same) return true;
  }
  return false;
}

// Back to the latest turn start of the history, and the keeper told.
void go_back_to_latest(Game& game) {
  Edition& edition = game.edition;
  game.restore(edition.history.latest());
  edition.keeper.keep(edition.history, game.tables.object_count);
  game.say(game.tr(kWentBack));
}

}  // namespace

// --- The edition's words -----------------------------------------------------------

EditionWords::EditionWords(const StoryBindings& story) {
  // The engine's words go in first because take_back() returns slot 0.
  for (const EditionWord& word : kEngineWords) add(word);
  for (const EditionWord& word : story.edition_words) {
    if (word.word) add(word);
  }
}

void EditionWords::add(const EditionWord& word) {
  // Entries past the eighth, or without a run function, are dropped silently.
  if (count_ == words_.size() || !word.run) return;
  words_[count_++] = word;
  longest_ = std::max(longest_, std::string_view(word.word).size());
}

const EditionWord* EditionWords::find(std::string_view line, Language language) const {
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
  // longest_ measures the Italian words, so it can rule out a long line only in Italian; a
  // translation may be longer.
  if (line.empty() || (language.italian() && line.size() > longest_)) return nullptr;
  for (std::size_t i = 0; i < count_; ++i) {
    if (is_word(line, tr(language, words_[i].word))) return &words_[i];
  }
  return nullptr;
}

// --- The session's side ----------------------------------------------------------------

void Edition::turn_started(const Game& game) {
  map.turn_started(game, keeper, onlooker);
  // Recorded before the keeper is called, so that what it receives includes this turn. The timers
  // have already ticked, which is why a restored turn is shown again without the clock.
  history.record(game.turn_start_now());
  keeper.keep(history, game.tables.object_count);
}

void Edition::failure_begins() {
  failure_begun_ = true;
  // The history stays in memory for ANNULLA at the play-again question; only the keeper lets go.
  keeper.forget();
}

void Edition::victory_begins() {
  failure_begun_ = false;
  history.clear();
  keeper.forget();
}

void Edition::ending_taken_back(int object_count) {
  failure_begun_ = false;
  if (keeper.keeps_map()) keeper.keep_map(map.known().text());
  // failure_begins made the keeper forget, so the hints are handed over again from the copy held
  // here.
  if (!hints_text_.empty()) keeper.keep_hints(hints_text_);
  keeper.keep(history, object_count);
}

void Edition::starting_over() {
  hints.reset();  // a new afternoon, whose hints are still to be told
  hints_text_.clear();
  // Must be tested before the flag is cleared below.
  if (failure_begun_) {
    history.clear();
  } else {
    history.start_over();
  }
  failure_begun_ = false;
  keeper.forget();
}

void Edition::program_stops() {
  failure_begun_ = false;
  keeper.forget();
}

void Edition::hints_told(std::string text) {
  hints_text_ = std::move(text);
  keeper.keep_hints(hints_text_);
}

void show_map(Game& game) {
  game.edition.map.show(game);
}

void show_map_at_question(Game& game) {
  game.empty_line();
  show_map(game);
  game.empty_line();
}

// --- ANNULLA -----------------------------------------------------------------------

void take_back_a_move(Game& game) {
  History& history = game.edition.history;
  // At the prompt the latest entry is the turn now on screen, so the history has to step back
  // before anything is restored.
  if (!history.go_back()) {
    game.say(game.tr(nothing_earlier(history)));
    return;
  }
  go_back_to_latest(game);
}

void take_back_the_ending(Game& game) {
  Edition& edition = game.edition;
  game.empty_line();
  if (!edition.ending_can_be_taken_back()) {
    // No answer either: say so, as the other edition words do at a question.
    game.say(game.tr(kOnlyAtThePrompt));
    game.empty_line();
    return;
  }
  if (edition.history.empty()) {
    game.say(game.tr(kNothingEarlier));
    return;
  }
  // No go_back here: the fatal command ended the game before another turn start was recorded, so
  // the latest entry is the one that preceded it.
  game.restore(edition.history.latest());
  edition.ending_taken_back(game.tables.object_count);
  game.say(game.tr(kWentBack));
  // Returning would make ask_yes_no put its question again; the throw leaves that loop.
  throw GameEnd{GameEnd::Kind::taken_back};
}

void tell_of_taking_back_the_ending(Game& game) {
  const Edition& edition = game.edition;
  // The same two conditions under which take_back_the_ending restores a turn, so the offer appears
  // only when it can be met.
  if (edition.ending_can_be_taken_back() && !edition.history.empty()) {
    game.say(game.tr(kTakingBackTheEnding));
  }
}

}  // namespace cunicolaria
