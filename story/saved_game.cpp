// SALVA and RIPRENDI, the one saved-game slot SITUAZ.SIT, and their messages; the
// file's format, and what a restore takes, are engine/state_formats.h's.
//
// A restore reads and checks the whole file before it changes anything, so a
// file that cannot be used leaves the game exactly as it was, with one line to
// say why. A save replaces the file only once the new one is completely written.
#include <string>
#include <utility>
#include <vector>

#include "console/utf8.h"
#include "engine/game.h"
#include "engine/state_formats.h"
#include "story/story.h"

namespace cunicolaria {

namespace {

// The widest line a message may take, so that no terminal wraps it on its own.
constexpr std::size_t kMessageWidth = Screen::kWidth - 1;

// One of the saved game's messages: "Non posso ... partita: " and why, on one line
// when it fits; otherwise the reason goes whole on the next line, and only a reason
// too long even for that is broken, at its blanks.
void say_failure(Game& g, std::string_view opening, std::string_view reason) {
  const std::string line = std::string(opening) + " " + std::string(reason) + ".";
  if (utf8::length(line) <= kMessageWidth) {
    g.say(line);
    return;
  }
  g.say(opening);
  for (const std::string& part : utf8::wrapped(std::string(reason) + ".", kMessageWidth)) {
    g.say(part);
  }
}

// Routine 5.
void save_game(Game& g) {
  const std::string failure =
      g.screen.files().save(Game::save_file_name, saved_game_text(g.state, g.tables.object_count));
  if (!failure.empty()) say_failure(g, "Non posso salvare la partita:", failure);
}

}  // namespace

std::string check_saved_game(std::string_view bytes, const Tables& tables,
                             std::vector<long>& values, std::string_view file) {
  SavedGameRead read = read_saved_game(bytes, tables);
  const std::string name(file);
  switch (read.problem) {
    case SavedGameRead::Problem::none:
      values = std::move(read.values);
      return {};
    case SavedGameRead::Problem::too_many_digits:
      return "il " + std::to_string(read.count) + "º numero ha troppe cifre";
    case SavedGameRead::Problem::empty:
      return name + " è vuoto";
    case SavedGameRead::Problem::no_number:
      return name + " non contiene nessun numero";
    case SavedGameRead::Problem::too_few:
      return name +
             (read.count == 1 ? " ha solo 1 numero"
                              : " ha solo " + std::to_string(read.count) + " numeri") +
             ", ne servono " + std::to_string(read.wanted);
    case SavedGameRead::Problem::out_of_range:
      break;
  }
  if (read.fault.kind == StateFault::Kind::location) {
    return "l'oggetto " + std::to_string(read.fault.object) + " ha una posizione non valida (" +
           std::to_string(read.fault.value) + ")";
  }
  // Only the room is left: a file holds no value past the far ends (too many digits).
  return "la stanza " + std::to_string(read.fault.value) + " non esiste";
}

std::string check_saved_game(std::string_view bytes, const Tables& tables,
                             std::vector<long>& values) {
  return check_saved_game(bytes, tables, values, Game::save_file_name);
}

std::string saved_game_problem(std::string_view bytes, const Tables& tables) {
  std::vector<long> values;
  return check_saved_game(bytes, tables, values, kUploadedFile);
}

namespace {

// Routine 6.
void restore_game(Game& g) {
  const FileStore::Loaded file = g.screen.files().load(Game::save_file_name);
  std::vector<long> values;
  // A missing or unreadable file: the store says why in its own words.
  std::string reason = file.status == FileStore::LoadStatus::ok
                           ? check_saved_game(file.bytes, g.tables, values)
                           : file.reason;
  if (file.status != FileStore::LoadStatus::ok && reason.empty()) {
    reason =
        std::string(Game::save_file_name) +
        (file.status == FileStore::LoadStatus::missing ? " non esiste" : " non si può leggere");
  }
  if (!reason.empty()) {
    say_failure(g, "Non posso riprendere la partita:", reason);
    return;
  }

  put_saved_values(values, g.tables.object_count, g.state);
  g.edition.onlooker.saved_game_restored();
}

}  // namespace

void bind_saved_game(StoryBindings& b) {
  b.routines[5] = save_game;
  b.routines[6] = restore_game;
}

}  // namespace cunicolaria
