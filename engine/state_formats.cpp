#include "engine/state_formats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "console/screen.h"
#include "data/messages.h"

namespace cunicolaria {

namespace {

bool within(long value, long lowest, long highest) {
  return value >= lowest && value <= highest;
}

bool within_far_ends(long value) {
  return within(value, -kLargestSavedValue, kLargestSavedValue);
}

}  // namespace

// --- The range check -------------------------------------------------------------

StateFault check_saved_values(const std::vector<long>& values, const Tables& tables) {
  const auto objects = static_cast<std::size_t>(tables.object_count);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!within_far_ends(values[i])) return {StateFault::Kind::far_value, 0, values[i]};
  }
  for (std::size_t i = 0; i < objects && i < values.size(); ++i) {
    if (!valid_location(values[i])) {
      return {StateFault::Kind::location, static_cast<int>(i + 1), values[i]};
    }
  }
  if (values.size() > objects && !within(values[objects], 1, tables.room_count)) {
    return {StateFault::Kind::room, 0, values[objects]};
  }
  return {};
}

void put_saved_values(const std::vector<long>& values, int object_count, State& state) {
  std::size_t next = 0;
  for (int k = 1; k <= object_count; ++k) {
    state.location[static_cast<std::size_t>(k)] = static_cast<int>(values[next++]);
  }
  for (int* value : saved_scalars(state)) *value = static_cast<int>(values[next++]);
}

// --- SITUAZ.SIT --------------------------------------------------------------------

namespace {

// Any longer field is not a number the game wrote, nor one a player would type.
constexpr std::size_t kMaxField = 255;

// The numbers of a saved game, one field at a time.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : text_(text) {}

  // False at the end of the text. Blanks and empty lines before a field are skipped.
  bool at_end() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || is_line_end(text_[pos_]))) ++pos_;
    return pos_ >= text_.size();
  }

  // The next field, which at_end() has just found; a tab belongs to the field, as
  // any other character does.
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
// is past the far ends. The caller has already refused a field that is too long.
std::optional<long> field_value(std::string_view field) {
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

}  // namespace

std::string saved_game_text(const State& state, int object_count) {
  std::string text;
  for (int k = 1; k <= object_count; ++k) {
    text += Screen::number_text(static_cast<long>(state.location[static_cast<std::size_t>(k)]));
    text += "\r\n";
  }
  bool first = true;
  for (const int* value : saved_scalars(state)) {
    if (!first) text += ',';
    text += std::to_string(*value);
    first = false;
  }
  text += "\r\n";
  return text;
}

SavedGameRead read_saved_game(std::string_view bytes, const Tables& tables) {
  SavedGameRead read;
  read.wanted = static_cast<std::size_t>(tables.object_count) + kSavedScalars;
  std::vector<long> values;
  NumberReader reader(bytes);
  // Every whole number the game can carry is taken: play moves values past anything
  // a new game reaches (a timer run down, a count grown), and a save of such a game
  // must restore. Only a room or a location that leads nowhere is refused.
  while (values.size() < read.wanted && !reader.at_end()) {
    const std::string_view field = reader.field();
    // A field too long is refused as such, whatever its first characters: "1"
    // followed by 255 letters is one digit in a field no number fills.
    const bool too_long = field.size() > kMaxField;
    const std::optional<long> value = too_long ? std::nullopt : field_value(field);
    if (!value) {
      read.problem =
          too_long ? SavedGameRead::Problem::too_long : SavedGameRead::Problem::too_many_digits;
      read.count = values.size() + 1;
      return read;
    }
    values.push_back(*value);
  }
  if (values.size() < read.wanted) {
    read.problem = bytes.empty()    ? SavedGameRead::Problem::empty
                   : values.empty() ? SavedGameRead::Problem::no_number
                                    : SavedGameRead::Problem::too_few;
    read.count = values.size();
    return read;
  }
  read.fault = check_saved_values(values, tables);
  if (read.fault.kind != StateFault::Kind::none) {
    read.problem = SavedGameRead::Problem::out_of_range;
    return read;
  }
  read.values = std::move(values);
  return read;
}

// --- The history of the afternoon --------------------------------------------------

namespace {

// The format of a history; 1 was a single game kept before its turn start.
constexpr long kHistoryFormat = 2;
constexpr long kOneGameFormat = 1;
constexpr std::size_t kUnsavedValues = 7;

// The values a turn start holds after the sixteen saved ones, in their order; `T`
// is TurnStart, or const TurnStart to read them.
template <typename T>
auto unsaved_values(T& t) -> std::array<decltype(&t.object_index), kUnsavedValues> {
  auto& s = t.state;
  return {&s.shown_room,      &s.outdoors, &s.card_shown,  &s.smile_toggle,
          &s.directions_only, &s.score,    &t.object_index};
}

void append_turn(std::string& text, const TurnStart& turn, int object_count) {
  for (int k = 1; k <= object_count; ++k) {
    if (k > 1) text += ' ';
    text += std::to_string(turn.state.location[static_cast<std::size_t>(k)]);
  }
  for (const int* value : saved_scalars(turn.state)) (text += ' ') += std::to_string(*value);
  for (const int* value : unsaved_values(turn)) (text += ' ') += std::to_string(*value);
}

// Whole numbers separated by single blanks, nothing else, at most `most` of them.
bool read_numbers(std::string_view text, std::size_t most, std::vector<long>& numbers) {
  numbers.clear();
  const char* pos = text.data();
  const char* end = pos + text.size();
  while (pos < end) {
    if (numbers.size() == most) return false;
    long value = 0;
    const auto [next, error] = std::from_chars(pos, end, value);
    if (error != std::errc{} || next - pos > 10) return false;
    numbers.push_back(value);
    pos = next;
    if (pos == end) break;
    if (*pos++ != ' ' || pos == end) return false;
  }
  return true;
}

// In Italian: whoever shows a reason translates it (data/messages.h).
constexpr const char* kIllegible = N_("i dati sono illeggibili");
constexpr const char* kOtherVersion = N_("viene da un'altra versione del gioco");
constexpr const char* kIncomplete = N_("i dati sono incompleti");
constexpr const char* kInvalid = N_("i dati non sono validi");

std::size_t saved_numbers(int object_count) {
  return static_cast<std::size_t>(object_count) + kSavedScalars;
}

std::size_t numbers_per_turn(int object_count) {
  return saved_numbers(object_count) + kUnsavedValues;
}

// One turn start from the numbers_per_turn() numbers at `next`; the reason when it
// does not fit.
std::string read_turn(const std::vector<long>& numbers, std::size_t next, const Tables& tables,
                      TurnStart& turn) {
  const auto first = numbers.begin() + static_cast<std::ptrdiff_t>(next);
  const std::vector<long> saved(
      first, first + static_cast<std::ptrdiff_t>(saved_numbers(tables.object_count)));
  if (check_saved_values(saved, tables).kind != StateFault::Kind::none) return kInvalid;
  TurnStart t;
  put_saved_values(saved, tables.object_count, t.state);
  next += saved.size();
  for (int* value : unsaved_values(t)) {
    if (!within_far_ends(numbers[next])) return kInvalid;
    *value = static_cast<int>(numbers[next++]);
  }
  const State& s = t.state;
  const bool flags_fit = within(s.outdoors, 0, 1) && within(s.card_shown, 0, 1) &&
                         within(s.smile_toggle, 0, 1) && within(s.directions_only, 0, 1);
  if (!within(s.shown_room, 0, tables.room_count) || !flags_fit ||
      !within(t.object_index, 0, tables.object_count)) {
    return kInvalid;
  }
  turn = t;
  return {};
}

// The single game of format 1: "1 <object count> <numbers of one turn start>".
KeptHistory read_one_game(const std::vector<long>& numbers, const Tables& tables) {
  KeptHistory kept;
  if (numbers.size() != 2 + numbers_per_turn(tables.object_count)) {
    kept.refused = kIncomplete;
    return kept;
  }
  TurnStart turn;
  kept.refused = read_turn(numbers, 2, tables, turn);
  if (kept.refused.empty()) {
    kept.history.assign({turn}, 0);
    kept.before_the_clock = true;
  }
  return kept;
}

}  // namespace

std::string history_text(const History& history, int object_count) {
  std::string text = std::to_string(kHistoryFormat) + ' ' + std::to_string(object_count) + ' ' +
                     std::to_string(history.size()) + ' ' +
                     std::to_string(history.afternoon_start());
  if (history.lost_its_oldest()) text += " 1";
  text += '\n';
  text.reserve(text.size() + history.size() * numbers_per_turn(object_count) * 3);
  for (const TurnStart& turn : history.turns()) {
    append_turn(text, turn, object_count);
    text += '\n';
  }
  return text;
}

std::string history_text_within(const History& history, int object_count, std::size_t room) {
  std::string text = history_text(history, object_count);
  if (text.size() <= room) return text;
  const std::vector<TurnStart>& turns = history.turns();
  std::size_t kept = turns.size();
  while (text.size() > room && kept > 1) {
    kept -= std::max<std::size_t>(kept / 10, 1);
    const std::size_t dropped = turns.size() - kept;
    History newest;
    newest.assign({turns.begin() + static_cast<std::ptrdiff_t>(dropped), turns.end()},
                  history.afternoon_start() > dropped ? history.afternoon_start() - dropped : 0,
                  /*lost_its_oldest=*/true);
    text = history_text(newest, object_count);
  }
  return text;
}

KeptHistory read_history(std::string_view text, const Tables& tables) {
  KeptHistory kept;
  const int object_count = tables.object_count;
  const std::size_t per_turn = numbers_per_turn(object_count);
  std::vector<long> numbers;
  const std::size_t first_end = std::min(text.find('\n'), text.size());
  if (!read_numbers(text.substr(0, first_end), 2 + per_turn, numbers) || numbers.size() < 2) {
    kept.refused = kIllegible;
    return kept;
  }
  if (numbers[1] != object_count) {
    kept.refused = kOtherVersion;
    return kept;
  }
  if (numbers[0] == kOneGameFormat && first_end == text.size()) {
    return read_one_game(numbers, tables);
  }
  if (numbers[0] != kHistoryFormat) {
    kept.refused = kOtherVersion;
    return kept;
  }
  // A fifth number, 1, marks a history that lost its oldest turn starts.
  if (numbers.size() != 4 && (numbers.size() != 5 || numbers[4] != 1)) {
    kept.refused = kIllegible;
    return kept;
  }
  const bool lost_oldest = numbers.size() == 5;
  const long count = numbers[2];
  const long afternoon_start = numbers[3];
  // An afternoon begun by a restart holds one turn start: its second drops the old one.
  if (!within(count, 1, static_cast<long>(History::kMostTurnStarts)) ||
      (afternoon_start != 0 && afternoon_start != count - 1)) {
    kept.refused = kInvalid;
    return kept;
  }

  std::vector<TurnStart> turns;
  turns.reserve(static_cast<std::size_t>(count));
  std::string_view rest = text.substr(first_end);
  for (long i = 0; i < count; ++i) {
    // Each turn start is a line of its own after the first line's end.
    if (rest.empty() || rest.front() != '\n') {
      kept.refused = kIncomplete;
      return kept;
    }
    rest.remove_prefix(1);
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    if (!read_numbers(rest.substr(0, end), per_turn, numbers)) {
      kept.refused = kIllegible;
      return kept;
    }
    if (numbers.size() != per_turn) {
      kept.refused = kIncomplete;
      return kept;
    }
    TurnStart turn;
    kept.refused = read_turn(numbers, 0, tables, turn);
    if (!kept.refused.empty()) return kept;
    turns.push_back(turn);
    rest.remove_prefix(end);
  }
  if (rest != "\n") {
    kept.refused = rest.empty() ? kIncomplete : kIllegible;
    return kept;
  }
  kept.history.assign(std::move(turns), static_cast<std::size_t>(afternoon_start), lost_oldest);
  return kept;
}

}  // namespace cunicolaria
