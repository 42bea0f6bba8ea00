// The saved-game reader (action routine 6) on arbitrary file content, and what
// play makes of the game it restores.
//
// The input is the file's bytes, then, after a first NUL byte if there is one, the
// keys of a few commands. A game at its first turn, or in a state varied from the
// input's own bytes, finds the file as "SITUAZ.SIT" and restores. Then exactly one
// of two things holds:
// - the file was refused: a reason was printed, every line of it within 79
//   columns, and the state is byte for byte the one before;
// - the file was taken: nothing was printed, the state is the one the file's
//   numbers describe (only the saved part changed), and every value in it is one
//   the game can hold. The game then plays the commands, and SALVA writes a file
//   that RIPRENDI takes back as exactly the state that was saved: the accepted
//   files are closed under play.
// Files that follow the reading rules must be taken exactly when every location
// and the room lead somewhere.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/plain_console.h"
#include "console/utf8.h"
#include "data/builtin_data.h"
#include "engine/game.h"
#include "story/story.h"
#include "tests/fuzz/harness.h"
#include "tests/support/memory_files.h"

using namespace cunicolaria;

namespace {

constexpr int kRestore = 6;
constexpr int kSave = 5;

// --- The reading rules, written again from the file format --------------------

struct FileNumbers {
  std::vector<long> values;
  // Every number read is a plain whole number (optional minus, one to nine digits)
  // and the separators are the ones the rules name, so there is one reading only.
  bool plain = true;
};

std::optional<long> plain_number(std::string_view token) {
  std::size_t i = token.size() > 0 && token[0] == '-' ? 1 : 0;
  const std::size_t digits = token.size() - i;
  if (digits < 1 || digits > 9) return std::nullopt;
  long value = 0;
  for (; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return std::nullopt;
    value = value * 10 + (token[i] - '0');
  }
  return token[0] == '-' ? -value : value;
}

// Skip blanks; take everything up to a comma, blank, CR or LF; skip blanks and
// tabs; consume one comma or one line end (CR and any LFs after it, or LF and any
// CRs and LFs after it).
FileNumbers read_numbers(std::string_view f, std::size_t wanted) {
  FileNumbers r;
  std::size_t p = 0;
  while (r.values.size() < wanted) {
    while (p < f.size() && f[p] == ' ') ++p;
    if (p >= f.size()) break;
    const std::size_t start = p;
    while (p < f.size() && f[p] != ',' && f[p] != ' ' && f[p] != '\r' && f[p] != '\n') ++p;
    const auto value = plain_number(f.substr(start, p - start));
    if (!value) r.plain = false;
    r.values.push_back(value.value_or(0));
    while (p < f.size() && (f[p] == ' ' || f[p] == '\t')) ++p;
    if (p >= f.size()) continue;
    if (f[p] == ',') {
      ++p;
    } else if (f[p] == '\r') {
      for (++p; p < f.size() && f[p] == '\n';) ++p;
    } else if (f[p] == '\n') {
      for (++p; p < f.size() && (f[p] == '\r' || f[p] == '\n');) ++p;
    }
  }
  return r;
}

// --- What the game can hold, and what a save writes ---------------------------

bool valid_location(int where) {
  return where == kNotInPlay || (where >= -50 && where <= 50);
}

bool within_far_ends(long value) {
  return value >= -kLargestSavedValue && value <= kLargestSavedValue;
}

// A state the game can be in after any restore and any play: the room in the table,
// every location in the encoding, every number within what a saved game holds.
bool holdable(State s, const Tables& t) {
  if (s.room < 1 || s.room > t.room_count) return false;
  for (int k = 1; k <= t.object_count; ++k) {
    if (!valid_location(s.location[k])) return false;
  }
  for (int* value : saved_scalars(s)) {
    if (!within_far_ends(*value)) return false;
  }
  return true;
}

bool must_refuse(const std::vector<long>& v, const Tables& t) {
  if (v.size() < static_cast<std::size_t>(t.object_count) + kSavedScalars) return true;
  for (const long value : v) {
    if (!within_far_ends(value)) return true;
  }
  for (int k = 0; k < t.object_count; ++k) {
    if (!valid_location(static_cast<int>(v[k]))) return true;
  }
  const long room = v[t.object_count];
  return room < 1 || room > t.room_count;
}

State with_numbers(State s, const std::vector<long>& v, const Tables& t) {
  for (int k = 1; k <= t.object_count; ++k) s.location[k] = static_cast<int>(v[k - 1]);
  auto scalars = saved_scalars(s);
  for (int i = 0; i < kSavedScalars; ++i) *scalars[i] = static_cast<int>(v[t.object_count + i]);
  return s;
}

// The saved part of `s`: the locations and the sixteen values.
std::vector<int> saved_part(State s, const Tables& t) {
  std::vector<int> part(s.location.begin() + 1, s.location.begin() + 1 + t.object_count);
  for (const int* value : saved_scalars(s)) part.push_back(*value);
  return part;
}

// Only the saved part of `after` may differ from `before`.
bool only_saved_part_differs(State before, State after, const Tables& t) {
  for (int k = 1; k <= t.object_count; ++k) before.location[k] = after.location[k];
  auto b = saved_scalars(before);
  auto a = saved_scalars(after);
  for (int i = 0; i < kSavedScalars; ++i) *b[i] = *a[i];
  return before == after;
}

// --- The game before the restore ----------------------------------------------

// The state at the first prompt of a new game: the introduction's own start.
const State& first_turn_state() {
  static const State state = [] {
    StringInput keys(std::string(200, ' '));
    StringOutput out;
    MemoryFiles files;
    PlainConsole console(keys, out, files);
    Screen screen(console);
    Game g(screen, story_bindings(), builtin_data());
    g.tables = fuzz::builtin_tables();
    for (int k = 1; k <= g.tables.object_count; ++k) {
      g.state.location[k] = g.tables.objects[k].initial_location;
    }
    if (g.story.introduction) g.story.introduction(g);
    g.turn_start();
    return g.state;
  }();
  return state;
}

// A state of some game, varied by the file's own bytes so that every input has
// one fixed starting point. A quarter of the inputs restore on the first turn.
State starting_state(const std::uint8_t* data, std::size_t size, const Tables& t) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  State s = first_turn_state();
  if ((h & 3) == 0) return s;
  auto next = [&h](int n) {
    h = h * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((h >> 33) % static_cast<std::uint64_t>(n));
  };
  for (int k = 1; k <= t.object_count; ++k) {
    switch (next(4)) {
      case 0:
        s.location[k] = kCarried;
        break;
      case 1:
        s.location[k] = 1 + next(t.room_count);
        break;
      case 2:
        s.location[k] = -(1 + next(t.room_count));
        break;
      default:
        s.location[k] = kNotInPlay;
        break;
    }
  }
  s.room = 1 + next(t.room_count);
  s.timer_1 = 1 + next(300);
  s.timer_2 = next(2) ? 0 : next(3501);
  s.timer_3 = next(12);
  s.signatures = next(13);
  s.players_signed = next(2);
  s.self_signed = next(2);
  s.nina_signed = next(2);
  s.article = next(4);
  s.shown_room = s.room;
  s.outdoors = next(2);
  s.card_shown = next(2);
  s.smile_toggle = next(2);
  s.directions_only = 0;
  s.score = next(100);
  return s;
}

// At most this many commands are played after a restore.
constexpr int kCommands = 24;

// Every line of a message keeps within 79 columns.
bool within_width(std::string_view text) {
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (utf8::length(text.substr(start, end - start)) > 79) return false;
    start = end + 1;
  }
  return true;
}

// Plays up to kCommands commands from the keys, as the turn cycle does. False when
// the game ended (an ending or a restart), which leaves nothing to save.
bool play_commands(Game& g) {
  try {
    for (int i = 0; i < kCommands; ++i) {
      g.turn_start();
      while (!g.read_and_run_command()) {
      }
    }
  } catch (const EndOfInput&) {
  } catch (const EndOfOutput&) {
  } catch (const GameEnd&) {
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Tables& tables = fuzz::builtin_tables();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string file = input.substr(0, split);
  const std::string keys = split == std::string::npos ? "" : input.substr(split + 1);

  MemoryFiles files;
  files.files["SITUAZ.SIT"] = file;
  StringInput keyboard(keys);
  fuzz::CheckedOutput out(1 << 20);
  PlainConsole console(keyboard, out, files);
  Screen screen(console);
  Game g(screen, story_bindings(), builtin_data());
  g.tables = tables;
  g.state = starting_state(data, size, tables);
  const State before = g.state;

  g.dispatch(kRestore);

  // Restoring never touches the file, and keeps no other.
  FUZZ_CHECK(files.files.size() == 1 && files.files["SITUAZ.SIT"] == file);

  const std::size_t wanted = static_cast<std::size_t>(tables.object_count) + kSavedScalars;
  const FileNumbers numbers = read_numbers(file, wanted);
  const bool taken = out.text().empty();
  if (!taken) {
    // Refused: one message within the width, and the game exactly as it was.
    FUZZ_CHECK(std::memcmp(&g.state, &before, sizeof(State)) == 0);
    FUZZ_CHECK(out.text().back() == '\n');
    FUZZ_CHECK(within_width(out.text()));
    FUZZ_CHECK(!(numbers.plain && !must_refuse(numbers.values, tables)));
    return 0;
  }

  // Taken.
  FUZZ_CHECK(only_saved_part_differs(before, g.state, tables));
  FUZZ_CHECK(holdable(g.state, tables));
  if (numbers.plain) {
    FUZZ_CHECK(!must_refuse(numbers.values, tables));
    FUZZ_CHECK(g.state == with_numbers(before, numbers.values, tables));
  }

  // Whatever the commands make of it, the game stays within what a file holds.
  if (!play_commands(g)) return 0;
  FUZZ_CHECK(holdable(g.state, tables));

  // SALVA writes the state, and RIPRENDI takes it back as it was saved.
  if (g.story.routines[kSave] == nullptr) return 0;
  files.files.clear();
  out.clear();
  g.dispatch(kSave);
  FUZZ_CHECK(out.text().empty());
  FUZZ_CHECK(files.files.size() == 1);
  const std::string saved = files.files["SITUAZ.SIT"];
  FUZZ_CHECK(fuzz::canonical_save_file(saved, tables.object_count));
  const FileNumbers again = read_numbers(saved, wanted);
  FUZZ_CHECK(again.plain && again.values.size() == wanted);
  FUZZ_CHECK(with_numbers(g.state, again.values, tables) == g.state);
  const std::vector<int> saved_state = saved_part(g.state, tables);
  g.state = before;
  g.dispatch(kRestore);
  FUZZ_CHECK(out.text().empty());
  FUZZ_CHECK(saved_part(g.state, tables) == saved_state);
  FUZZ_CHECK(only_saved_part_differs(before, g.state, tables));
  return 0;
}
