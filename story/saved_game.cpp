// The one saved-game slot, SITUAZ.SIT: the object locations, one per line, then
// the sixteen saved values on one line, every line ended by CR LF.
//
// A restore reads and checks the whole file before it changes anything, so a
// file that cannot be used leaves the game exactly as it was, with one line to
// say why. A save replaces the file only once the new one is completely written.
#include <optional>
#include <string>
#include <vector>

#include "console/utf8.h"
#include "engine/game.h"
#include "story/story.h"

namespace cunicolaria {

namespace {

// Any longer field is not a number the game wrote, nor one a player would type.
constexpr std::size_t kMaxField = 255;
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

std::string file_text(State& s, int object_count) {
  std::string text;
  for (int k = 1; k <= object_count; ++k) {
    text += Screen::number_text(static_cast<long>(s.location[static_cast<std::size_t>(k)]));
    text += "\r\n";
  }
  bool first = true;
  for (const int* value : saved_scalars(s)) {
    if (!first) text += ',';
    text += std::to_string(*value);
    first = false;
  }
  text += "\r\n";
  return text;
}

// Routine 5.
void save_game(Game& g) {
  const std::string failure =
      g.screen.files().save(Game::save_file_name, file_text(g.state, g.tables.object_count));
  if (!failure.empty()) say_failure(g, "Non posso salvare la partita:", failure);
}

// Reads the numbers of a saved game: a field ends at a comma, a blank or a line
// end (a tab belongs to the field, as any other character does); after it,
// blanks and tabs are skipped and one comma or one line end is taken. Blanks and
// empty lines before a field are skipped too.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : text_(text) {}

  // False at the end of the text.
  bool at_end() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || is_line_end(text_[pos_]))) ++pos_;
    return pos_ >= text_.size();
  }

  // The next field, which at_end() has just found.
  std::string_view field() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != ' ' &&
           !is_line_end(text_[pos_])) {
      ++pos_;
    }
    const std::string_view taken = text_.substr(start, pos_ - start);
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == ',') {
      ++pos_;
    } else if (pos_ < text_.size() && is_line_end(text_[pos_])) {
      // A CR with the LFs after it, or an LF with any CRs and LFs after it.
      const char first = text_[pos_++];
      while (pos_ < text_.size() &&
             (text_[pos_] == '\n' || (first == '\n' && text_[pos_] == '\r'))) {
        ++pos_;
      }
    }
    return taken;
  }

 private:
  static bool is_line_end(char c) { return c == '\r' || c == '\n'; }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// A field read as a decimal number from its start: an optional sign, then
// digits; characters that do not begin a number give 0. Empty when the number
// is too long to hold.
std::optional<long> field_value(std::string_view field) {
  if (field.size() > kMaxField) return std::nullopt;
  std::size_t pos = 0;
  bool negative = false;
  if (pos < field.size() && (field[pos] == '-' || field[pos] == '+')) {
    negative = field[pos] == '-';
    ++pos;
  }
  long value = 0;
  for (; pos < field.size() && field[pos] >= '0' && field[pos] <= '9'; ++pos) {
    value = value * 10 + (field[pos] - '0');
    if (value > kLargestSavedValue) return std::nullopt;
  }
  return negative ? -value : value;
}

bool valid_location(long where) {
  return (where >= -50 && where <= 50) || where == kNotInPlay;
}

}  // namespace

std::string check_saved_game(std::string_view bytes, const Tables& tables,
                             std::vector<long>& values, std::string_view file) {
  const int object_count = tables.object_count;
  const std::size_t wanted = static_cast<std::size_t>(object_count) + kSavedScalars;
  NumberReader reader(bytes);
  values.clear();
  // Every whole number the game can carry is taken: play moves values past anything
  // a new game reaches (a timer run down, a count grown), and a save of such a game
  // must restore. Only a room or a location that leads nowhere is refused below.
  while (values.size() < wanted && !reader.at_end()) {
    const std::optional<long> value = field_value(reader.field());
    if (!value) return "il " + std::to_string(values.size() + 1) + "º numero ha troppe cifre";
    values.push_back(*value);
  }
  const std::string name(file);
  if (values.size() < wanted) {
    if (bytes.empty()) return name + " è vuoto";
    if (values.empty()) return name + " non contiene nessun numero";
    const std::string found = values.size() == 1
                                  ? " ha solo 1 numero"
                                  : " ha solo " + std::to_string(values.size()) + " numeri";
    return name + found + ", ne servono " + std::to_string(wanted);
  }
  for (int k = 1; k <= object_count; ++k) {
    const long where = values[static_cast<std::size_t>(k - 1)];
    if (!valid_location(where)) {
      return "l'oggetto " + std::to_string(k) + " ha una posizione non valida (" +
             std::to_string(where) + ")";
    }
  }
  const long room = values[static_cast<std::size_t>(object_count)];
  if (room < 1 || room > tables.room_count) {
    return "la stanza " + std::to_string(room) + " non esiste";
  }
  return {};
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

  const int object_count = g.tables.object_count;
  for (int k = 1; k <= object_count; ++k) {
    g.location(k) = static_cast<int>(values[static_cast<std::size_t>(k - 1)]);
  }
  std::size_t next = static_cast<std::size_t>(object_count);
  for (int* scalar : saved_scalars(g.state)) *scalar = static_cast<int>(values[next++]);
  g.edition.keeper.saved_game_restored();
}

}  // namespace

void bind_saved_game(StoryBindings& b) {
  b.routines[5] = save_game;
  b.routines[6] = restore_game;
}

}  // namespace cunicolaria
