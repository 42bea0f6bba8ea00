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
  if (!failure.empty()) say_failure(g, g.tr("Non posso salvare la partita:"), failure);
}

}  // namespace

std::string check_saved_game(std::string_view bytes, const Tables& tables,
                             std::vector<long>& values, std::string_view file, Language language) {
  SavedGameRead read = read_saved_game(bytes, tables);
  const auto number = [](auto value) { return std::to_string(value); };
  switch (read.problem) {
    case SavedGameRead::Problem::none:
      values = std::move(read.values);
      return {};
    case SavedGameRead::Problem::too_long:
      return fill(tr(language, "il %sº numero è troppo lungo"), {number(read.count)});
    case SavedGameRead::Problem::too_many_digits:
      return fill(tr(language, "il %sº numero ha troppe cifre"), {number(read.count)});
    case SavedGameRead::Problem::empty:
      return fill(tr(language, "%s è vuoto"), {file});
    case SavedGameRead::Problem::no_number:
      return fill(tr(language, "%s non contiene nessun numero"), {file});
    case SavedGameRead::Problem::too_few:
      return read.count == 1 ? fill(tr(language, "%s ha solo 1 numero, ne servono %s"),
                                    {file, number(read.wanted)})
                             : fill(tr(language, "%s ha solo %s numeri, ne servono %s"),
                                    {file, number(read.count), number(read.wanted)});
    case SavedGameRead::Problem::out_of_range:
      break;
  }
  if (read.fault.kind == StateFault::Kind::location) {
    return fill(tr(language, "l'oggetto %s ha una posizione non valida (%s)"),
                {number(read.fault.object), number(read.fault.value)});
  }
  // Only the room is left: a file holds no value past the far ends (too many digits).
  return fill(tr(language, "la stanza %s non esiste"), {number(read.fault.value)});
}

std::string check_saved_game(std::string_view bytes, const Tables& tables,
                             std::vector<long>& values, Language language) {
  return check_saved_game(bytes, tables, values, Game::save_file_name, language);
}

std::string saved_game_problem(std::string_view bytes, const Tables& tables, Language language) {
  std::vector<long> values;
  return check_saved_game(bytes, tables, values, tr(language, kUploadedFile), language);
}

namespace {

// Routine 6.
void restore_game(Game& g) {
  const FileStore::Loaded file = g.screen.files().load(Game::save_file_name);
  std::vector<long> values;
  // A missing or unreadable file: the store says why in its own words.
  std::string reason = file.status == FileStore::LoadStatus::ok
                           ? check_saved_game(file.bytes, g.tables, values, g.language())
                           : file.reason;
  if (file.status != FileStore::LoadStatus::ok && reason.empty()) {
    reason = fill(file.status == FileStore::LoadStatus::missing ? g.tr("%s non esiste")
                                                                : g.tr("%s non si può leggere"),
                  {Game::save_file_name});
  }
  if (!reason.empty()) {
    say_failure(g, g.tr("Non posso riprendere la partita:"), reason);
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
