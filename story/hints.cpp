// SUGGERIMENTO's puzzles: for each obstacle of data/hints.txt, when it counts as
// solved, when it is worth hinting (what the player has done, carries or stands
// before), and the commands that solve it from where the player stands. The
// conditions live here, keyed by the section names of the data, because they read
// the game's state as the routines do; the texts live in the data, where a
// reader of Italian finds them without reading code.
#include "story/hints.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "console/utf8.h"
#include "data/hint_data.h"
#include "engine/game.h"
#include "engine/map_layout.h"
#include "story/story.h"
#include "story/world_numbers.h"

namespace cunicolaria {

namespace {

constexpr int kSignaturesWanted = 12;
// After Romolo's arrival his timer restarts far above the forty minutes of the
// call, so a count above this says that he has come.
constexpr int kRomoloHasCome = 50;
constexpr int kDeansOffice = 13;
constexpr int kNinasRoom = 14;
constexpr int kCardPlayersRoom = 28;
constexpr int kComputerRoom = 29;
constexpr int kPhoneBooth = 42;
// The widest line of a hint, so that no terminal wraps it on its own.
constexpr std::size_t kScreenColumns = Screen::kWidth - 1;

// --- The texts -------------------------------------------------------------------

// Appends the lines of `level` (0 to 3) of `section` of data/hints.txt to `lines`,
// reading the text where it lies: it is read only when a hint is asked for.
void add_text(std::vector<std::string>& lines, std::string_view section, int level) {
  std::string_view data = hint_data();
  bool inside = false;
  while (!data.empty()) {
    const std::size_t end = data.find('\n');
    const std::string_view line = data.substr(0, end);
    data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      if (inside) return;
      inside = line.substr(1, line.size() - 2) == section;
    } else if (inside && line.size() > 2 && line[0] == '0' + level && line[1] == ' ') {
      lines.emplace_back(line.substr(2));
    }
  }
}

// --- Reading the state -----------------------------------------------------------

// `object` is always one of the world's numbers, within the table.
int at(const Game& g, int object) {
  return g.state.location[static_cast<std::size_t>(object)];
}
bool gone(const Game& g, int object) {
  return at(g, object) == kNotInPlay;
}
bool carried(const Game& g, int object) {
  return at(g, object) == kCarried;
}
bool romolo_called(const Game& g) {
  return g.state.timer_2 != 0;
}
bool romolo_signed(const Game& g) {
  return gone(g, kRomolo) && g.state.timer_2 > kRomoloHasCome;
}

// --- The way from here -----------------------------------------------------------

// The commands of a solution, built as the player would type them, following
// where they take him.
class Plan {
 public:
  explicit Plan(const Game& g) : g_(g), room_(g.state.room), card_shown_(g.state.card_shown) {}

  void type(std::string_view command) {
    if (commands_.count < commands_.items.size()) commands_.items[commands_.count++] = command;
  }

  // The moves from where the plan stands to `target`. The street is a dead end
  // behind the officer: the card is fetched before going out, and shown before
  // coming back in.
  void go(int target) {
    if (target == kStreet && room_ != kStreet && at(g_, kIdentityCard) != kStreet) {
      fetch(kIdentityCard, "PRENDI TESSERINO");
    }
    std::array<int, kMaxRooms> moves{};
    const std::size_t count = shortest_way(room_, target, moves);
    for (std::size_t i = 0; i < count; ++i) {
      const int direction = moves[i];
      if (room_ == kStreet && direction == 0 && card_shown_ == 0) type("MOSTRA TESSERINO");
      type(kDirectionWords[static_cast<std::size_t>(direction)]);
      if (room_ == kStreet && direction == 0) card_shown_ = 0;  // the officer's gate takes it
      room_ = exit(room_, direction);
    }
  }

  // Picks up `object` from wherever it lies, unless the player has it already.
  void fetch(int object, std::string_view take) {
    const int where = at(g_, object);
    const std::uint64_t bit = std::uint64_t{1} << object;
    if (where == kCarried || where <= 0 || (fetched_ & bit) != 0) return;
    fetched_ |= bit;
    go(where);
    type(take);
  }

  std::size_t size() const { return commands_.count; }
  const Commands& commands() const { return commands_; }

 private:
  static constexpr std::array<const char*, 6> kDirectionWords = {"N", "S", "E", "O", "A", "B"};

  // The room beyond exit `direction` (0 to 5) of `room`, 0 when there is none.
  int exit(int room, int direction) const { return exit_of(g_.tables, room, direction + 1); }

  // The directions of a shortest way into `moves`, tried in the order N, S, E, O,
  // A, B; returns how many. None when either room is not on the map (a restored
  // game may place things oddly).
  std::size_t shortest_way(int from, int to, std::array<int, kMaxRooms>& moves) const {
    const int rooms_on_map = g_.tables.room_count;
    if (from < 1 || from > rooms_on_map || to < 1 || to > rooms_on_map) return 0;
    std::array<int, kMaxRooms + 1> came_from{};  // 0: not reached yet
    std::array<int, kMaxRooms + 1> by{};
    std::array<int, kMaxRooms + 1> reached{};  // in the order reached
    std::size_t count = 0;
    came_from[static_cast<std::size_t>(from)] = from;
    reached[count++] = from;
    for (std::size_t i = 0; i < count && came_from[static_cast<std::size_t>(to)] == 0; ++i) {
      const int room = reached[i];
      for (int direction = 0; direction < 6; ++direction) {
        const int next = exit(room, direction);
        if (next == 0 || came_from[static_cast<std::size_t>(next)] != 0) continue;
        came_from[static_cast<std::size_t>(next)] = room;
        by[static_cast<std::size_t>(next)] = direction;
        reached[count++] = next;
      }
    }
    if (came_from[static_cast<std::size_t>(to)] == 0) return 0;
    std::size_t length = 0;
    for (int room = to; room != from; room = came_from[static_cast<std::size_t>(room)]) {
      moves[length++] = by[static_cast<std::size_t>(room)];
    }
    std::reverse(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(length));
    return length;
  }

  const Game& g_;
  int room_;
  int card_shown_;
  std::uint64_t fetched_ = 0;  // a bit for each object the plan has picked up
  Commands commands_;
};

// How many times to wait at the gate for Romolo, after `commands` more turns.
int waits_for_romolo(const Game& g, std::size_t commands) {
  // Already there, or a count that says he came (a restored game may say so).
  if (at(g, kRomolo) == -kStreet || g.state.timer_2 > kRomoloHasCome) return 0;
  long t = g.state.timer_2 - static_cast<long>(commands);
  int waits = 0;
  while (t > 0) {
    t = t - 5 <= 0 ? 1 : t - 5;  // the wait's five minutes, which never stop the count
    --t;                         // and the turn's own
    ++waits;
  }
  return waits;
}

// --- The puzzles -----------------------------------------------------------------

// The gate is an obstacle only for a player standing outside it: it has no solved
// state of its own, and counts as solved whenever it is not in the way.
bool gate_in_the_way(const Game& g) {
  const bool card_at_hand = carried(g, kIdentityCard) || at(g, kIdentityCard) == kStreet;
  const bool waiting_for_romolo = romolo_called(g) && !romolo_signed(g);
  return g.state.room == kStreet && g.state.card_shown == 0 && card_at_hand && !waiting_for_romolo;
}

Commands pass_the_gate(const Game& g) {
  Plan plan(g);
  plan.go(kEntrance);
  return plan.commands();
}

Commands sign_yourself(const Game& g) {
  Plan plan(g);
  plan.type("FIRMA PETIZIONE");
  return plan.commands();
}

bool token_got(const Game& g) {
  return carried(g, kToken) || romolo_called(g);
}
bool token_left(const Game& g) {
  return !gone(g, kToken);
}
Commands get_token(const Game& g) {
  Plan plan(g);
  plan.fetch(kToken, "PRENDI GETTONE");
  return plan.commands();
}

Commands call_romolo(const Game& g) {
  Plan plan(g);
  plan.fetch(kToken, "PRENDI GETTONE");
  plan.go(kPhoneBooth);
  plan.type("TELEFONA");
  return plan.commands();
}

bool players_signed(const Game& g) {
  return g.state.players_signed == 1;
}
Commands ask_card_players(const Game& g) {
  Plan plan(g);
  plan.go(kCardPlayersRoom);
  plan.type("CHIEDI FIRMA");
  return plan.commands();
}

bool disk_found(const Game& g) {
  return !gone(g, kDisk);
}
bool disk_wanted(const Game& g) {
  return !gone(g, kOutOfTownStudent) && at(g, kPaperBag) >= 0;
}
Commands open_the_bag(const Game& g) {
  Plan plan(g);
  if (!carried(g, kPaperBag)) plan.go(at(g, kPaperBag));
  plan.type("APRI SACCHETTO");
  plan.type("PRENDI DISCHETTO");
  return plan.commands();
}

bool manual_got(const Game& g) {
  return carried(g, kManual) || gone(g, kManual);
}
bool osvaldo_there(const Game& g) {
  return !gone(g, kOsvaldo);
}
Commands take_manual(const Game& g) {
  Plan plan(g);
  plan.fetch(kManual, "PRENDI LIBRO");
  return plan.commands();
}

bool osvaldo_signed(const Game& g) {
  return gone(g, kOsvaldo);
}
bool manual_carried(const Game& g) {
  return carried(g, kManual);
}
Commands give_manual(const Game& g) {
  Plan plan(g);
  plan.fetch(kManual, "PRENDI LIBRO");
  plan.go(kOsvaldoRoom);
  plan.type("LASCIA LIBRO");
  return plan.commands();
}

bool student_signed(const Game& g) {
  return gone(g, kOutOfTownStudent);
}
Commands play_the_disk(const Game& g) {
  Plan plan(g);
  if (at(g, kDisk) != kComputerRoom) plan.fetch(kDisk, "PRENDI DISCHETTO");
  plan.go(kComputerRoom);
  plan.type("USA DISCHETTO");
  return plan.commands();
}

bool meal_ticket_got(const Game& g) {
  return carried(g, kMealTicket) || gone(g, kMealTicket);
}
bool meal_ticket_wanted(const Game& g) {
  return !gone(g, kPerpetualStudent) && (!gone(g, kMoney) || g.state.meal_ticket_bought() == 1);
}
Commands buy_meal_ticket(const Game& g) {
  Plan plan(g);
  const int ticket = at(g, kMealTicket);
  if (ticket > 0 && (g.state.meal_ticket_bought() == 1 || ticket != kGentlemansRoom)) {
    plan.fetch(kMealTicket, "PRENDI BUONO");  // paid for already, and left somewhere
  } else {
    if (at(g, kMoney) != kGentlemansRoom) plan.fetch(kMoney, "PRENDI SOLDI");
    plan.go(kGentlemansRoom);
    plan.type("PRENDI BUONO");
  }
  return plan.commands();
}

bool perpetual_student_signed(const Game& g) {
  return gone(g, kPerpetualStudent);
}
Commands feed_perpetual_student(const Game& g) {
  Plan plan(g);
  if (!gone(g, kMealTicket)) plan.fetch(kMealTicket, "PRENDI BUONO");
  plan.go(kGardenPath);
  if (!gone(g, kMealTicket)) plan.type("MOSTRA BUONO");
  plan.type("CHIEDI FIRMA");
  return plan.commands();
}

bool nina_signed(const Game& g) {
  return g.state.nina_signed == 1;
}
Commands ask_nina(const Game& g) {
  Plan plan(g);
  plan.go(kNinasRoom);
  plan.type("CHIEDI FIRMA");
  return plan.commands();
}

bool child_signed(const Game& g) {
  return gone(g, kChild);
}
Commands console_child(const Game& g) {
  Plan plan(g);
  plan.go(-at(g, kChild));
  plan.type("CONSOLA BAMBINA");
  return plan.commands();
}

bool girl_signed(const Game& g) {
  return gone(g, kGirl);
}
Commands kiss_girl(const Game& g) {
  Plan plan(g);
  plan.go(kHill);
  plan.type("BACIA RAGAZZA");
  return plan.commands();
}

bool card_back(const Game& g) {
  return gone(g, kGirl) && carried(g, kIdentityCard);
}
bool card_left_behind(const Game& g) {
  return gone(g, kGirl) && !carried(g, kIdentityCard);
}
Commands fetch_card(const Game& g) {
  Plan plan(g);
  plan.fetch(kIdentityCard, "PRENDI TESSERINO");
  return plan.commands();
}

Commands meet_romolo(const Game& g) {
  Plan plan(g);
  plan.go(kStreet);
  for (int n = waits_for_romolo(g, plan.size()); n > 0; --n) plan.type("ASPETTA");
  plan.type("CHIEDI FIRMA");
  return plan.commands();
}

bool twelve_signatures(const Game& g) {
  return g.state.signatures == kSignaturesWanted;
}
Commands see_the_dean(const Game& g) {
  Plan plan(g);
  plan.go(kDeansOffice);
  plan.type("MOSTRA PETIZIONE");
  return plan.commands();
}

bool gate_passed(const Game& g) {
  return !gate_in_the_way(g);
}

bool self_signed(const Game& g) {
  return g.state.self_signed == 1;
}

// The obstacles in the order the hints take them: their sections in the data,
// and the conditions and the solution of each, chosen by a switch rather than
// through pointers, which the browser's build would have to instrument.
namespace obstacle {
enum : std::size_t {
  gate,
  card,  // a card left behind shuts the player out at his next way in: before all else
  own_name,
  token,
  call,
  card_players,
  bag,
  manual,
  osvaldo,
  student,
  meal_ticket,
  perpetual,
  nina,
  child,
  girl,
  romolo,  // worth a hint once called: the count runs while the player does the rest
  dean,    // the dean's check ends the game in victory, so it is never seen solved
  count
};
}  // namespace obstacle

static_assert(obstacle::count == kPuzzleCount);

constexpr Puzzle kPuzzles[obstacle::count] = {
    {"cancello", obstacle::gate},     {"tesserino", obstacle::card},
    {"firma", obstacle::own_name},    {"gettone", obstacle::token},
    {"telefonata", obstacle::call},   {"perdigiorno", obstacle::card_players},
    {"sacchetto", obstacle::bag},     {"libro", obstacle::manual},
    {"osvaldo", obstacle::osvaldo},   {"fuorisede", obstacle::student},
    {"buono", obstacle::meal_ticket}, {"fuoricorso", obstacle::perpetual},
    {"nina", obstacle::nina},         {"bambina", obstacle::child},
    {"ragazza", obstacle::girl},      {"romolo", obstacle::romolo},
    {"preside", obstacle::dean},
};

// An afternoon that can no longer be won, and the section that says why.
const char* lost_afternoon(const Game& g) {
  if (g.state.room == kStreet && !carried(g, kIdentityCard) && at(g, kIdentityCard) != kStreet) {
    return "!senza_tesserino";
  }
  if (!gone(g, kPerpetualStudent) && at(g, kMealTicket) == kGentlemansRoom &&
      g.state.meal_ticket_bought() == 0 && gone(g, kMoney)) {
    return "!senza_soldi";
  }
  if (g.state.signatures > kSignaturesWanted) return "!troppe_firme";
  return nullptr;
}

// --- The reply -------------------------------------------------------------------

// The commands as the player reads them: one line, broken between commands.
void add_commands(std::vector<std::string>& lines, std::span<const std::string_view> commands) {
  std::string line(kCommandsIntro);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    // A command and its comma, or the full stop after the last one.
    const std::size_t item = commands[i].size() + 1;
    if (utf8::length(line) + 1 + item > kScreenColumns && line.back() != ' ') {
      lines.push_back(std::move(line));
      line.clear();
    } else if (line.back() != ' ') {
      line += ' ';
    }
    line += commands[i];
    line += i + 1 < commands.size() ? ',' : '.';
  }
  lines.push_back(std::move(line));
}

std::string count_of(long n, const char* one, const char* many) {
  return n == 1 ? std::string(one) : std::to_string(n) + ' ' + many;
}

// The signatures and the time left, as the petition and the watch tell them.
void add_afternoon(const Game& g, std::vector<std::string>& lines) {
  const long signatures = g.state.signatures;
  if (signatures == 0) {
    lines.emplace_back("Sulla petizione non c'è ancora nessuna firma.");
  } else if (signatures == 1) {
    lines.emplace_back("Sulla petizione c'è una firma su dodici.");
  } else {
    lines.push_back("Sulla petizione ci sono " + std::to_string(signatures) + " firme su dodici.");
  }
  const long left = g.state.timer_1;
  const long day_minutes = 12L * 60;
  const long now = (((19 * 60 + 30 - left) % day_minutes) + day_minutes) % day_minutes;
  const long hour = now / 60 == 0 ? 12 : now / 60;
  const long minute = now % 60;
  std::string line = hour == 1 ? "È l'una" : "Sono le " + std::to_string(hour);
  line += minute == 0 ? std::string(" in punto") : " e " + std::to_string(minute);
  if (left <= 0) {
    line += ": il sole è ormai tramontato.";
  } else {
    const long hours = left / 60;
    const long minutes = left % 60;
    std::string span;
    if (hours > 0) span = count_of(hours, "un'ora", "ore");
    if (hours > 0 && minutes > 0) span += " e ";
    if (minutes > 0) span += count_of(minutes, "un minuto", "minuti");
    const bool one = hours == 1 || (hours == 0 && minutes == 1);
    line += std::string(": al tramonto ") + (one ? "manca " : "mancano ") + span + ".";
  }
  lines.push_back(line);
}

std::string level_heading(int level) {
  std::string heading = "Suggerimento " + std::to_string(level) + " di 3";
  return heading + (level == kHintLevels ? ", la soluzione:" : ":");
}

bool open_puzzle(const Game& g, const Puzzle& p) {
  return !p.solved(g) && p.worth_hinting(g);
}

// SUGGERIMENTO, an edition word: the next hint. What has been told is the
// edition's to hold for the rest of the afternoon, and the keeper's to keep with
// the game in progress; the game itself is left as it was.
std::vector<std::string> hint_reply(Game& g) {
  Edition& edition = g.edition;
  if (!edition.hints) {
    edition.hints = std::make_shared<HintProgress>();
    edition.hints->take_text(edition.keeper.kept_hints());
  }
  std::vector<std::string> lines = next_hint(g, *edition.hints);
  edition.hints_told(edition.hints->text());
  return lines;
}

void suggest(Game& g) {
  for (const std::string& line : hint_reply(g)) g.say(line);
}

// SUGGERIMENTO as the answer to a yes/no question.
void no_hint_at_question(Game& g) {
  g.empty_line();
  g.say("I suggerimenti arrivano quando aspetto un comando: ora rispondi S o N.");
  g.empty_line();
}

}  // namespace

std::span<const Puzzle> puzzles() {
  return kPuzzles;
}

bool Puzzle::solved(const Game& g) const {
  switch (index) {
    case obstacle::gate:
      return gate_passed(g);
    case obstacle::card:
      return card_back(g);
    case obstacle::own_name:
      return self_signed(g);
    case obstacle::token:
      return token_got(g);
    case obstacle::call:
      return romolo_called(g);
    case obstacle::card_players:
      return players_signed(g);
    case obstacle::bag:
      return disk_found(g);
    case obstacle::manual:
      return manual_got(g);
    case obstacle::osvaldo:
      return osvaldo_signed(g);
    case obstacle::student:
      return student_signed(g);
    case obstacle::meal_ticket:
      return meal_ticket_got(g);
    case obstacle::perpetual:
      return perpetual_student_signed(g);
    case obstacle::nina:
      return nina_signed(g);
    case obstacle::child:
      return child_signed(g);
    case obstacle::girl:
      return girl_signed(g);
    case obstacle::romolo:
      return romolo_signed(g);
    default:
      return false;
  }
}

bool Puzzle::worth_hinting(const Game& g) const {
  switch (index) {
    case obstacle::gate:
      return gate_in_the_way(g);
    case obstacle::card:
      return card_left_behind(g);
    case obstacle::token:
      return token_left(g);
    case obstacle::call:
      return token_got(g);
    case obstacle::bag:
      return disk_wanted(g);
    case obstacle::manual:
      return osvaldo_there(g);
    case obstacle::osvaldo:
      return manual_carried(g);
    case obstacle::student:
      return disk_found(g);
    case obstacle::meal_ticket:
      return meal_ticket_wanted(g);
    case obstacle::perpetual:
      return meal_ticket_got(g);
    case obstacle::romolo:
      return romolo_called(g);
    case obstacle::dean:
      return twelve_signatures(g);
    default:
      return true;
  }
}

Commands Puzzle::solution(const Game& g) const {
  switch (index) {
    case obstacle::gate:
      return pass_the_gate(g);
    case obstacle::card:
      return fetch_card(g);
    case obstacle::own_name:
      return sign_yourself(g);
    case obstacle::token:
      return get_token(g);
    case obstacle::call:
      return call_romolo(g);
    case obstacle::card_players:
      return ask_card_players(g);
    case obstacle::bag:
      return open_the_bag(g);
    case obstacle::manual:
      return take_manual(g);
    case obstacle::osvaldo:
      return give_manual(g);
    case obstacle::student:
      return play_the_disk(g);
    case obstacle::meal_ticket:
      return buy_meal_ticket(g);
    case obstacle::perpetual:
      return feed_perpetual_student(g);
    case obstacle::nina:
      return ask_nina(g);
    case obstacle::child:
      return console_child(g);
    case obstacle::girl:
      return kiss_girl(g);
    case obstacle::romolo:
      return meet_romolo(g);
    default:
      return see_the_dean(g);
  }
}

std::vector<std::string> hint_text(std::string_view section, int level) {
  std::vector<std::string> lines;
  add_text(lines, section, level);
  return lines;
}

std::vector<std::string> hint_level(const Game& game, std::size_t puzzle, int level) {
  const Puzzle& p = kPuzzles[puzzle];
  std::vector<std::string> lines;
  add_text(lines, p.id, level);
  if (level == kHintLevels) {
    const Commands commands = p.solution(game);
    if (commands.count > 0) add_commands(lines, commands.all());
  }
  return lines;
}

// Never inlined into SUGGERIMENTO's routine: that one prints, and the browser's
// build instruments whatever prints for its waits; this part waits for nothing.
[[gnu::noinline]] std::vector<std::string> next_hint(const Game& game, HintProgress& progress) {
  std::vector<std::string> lines;
  std::optional<std::size_t> next;
  std::optional<std::size_t> seen_in_full;
  if (const char* lost = lost_afternoon(game)) {
    add_text(lines, lost, 0);
  } else {
    // Romolo waiting beside the player at the gate comes before the rest of the
    // route: his signature is right there.
    const std::size_t romolo = obstacle::romolo;
    if (game.state.room == kStreet && at(game, kRomolo) == -kStreet &&
        open_puzzle(game, kPuzzles[romolo]) && progress.shown[romolo] < kHintLevels) {
      next = romolo;
    }
    for (std::size_t i = 0; i < std::size(kPuzzles) && !next; ++i) {
      if (!open_puzzle(game, kPuzzles[i])) continue;
      if (progress.shown[i] < kHintLevels) {
        next = i;
      } else if (!seen_in_full) {
        seen_in_full = i;
      }
    }
    if (next) {
      const int level = ++progress.shown[*next];
      lines.push_back(level_heading(level));
      for (std::string& line : hint_level(game, *next, level)) lines.push_back(std::move(line));
    } else if (seen_in_full) {
      lines.emplace_back("Non ho altri suggerimenti: ti ripeto la soluzione.");
      for (std::string& line : hint_level(game, *seen_in_full, kHintLevels)) {
        lines.push_back(std::move(line));
      }
    } else {
      lines.emplace_back("Non ho suggerimenti da darti: non vedo niente che ti resti da fare.");
    }
  }
  lines.emplace_back();
  add_afternoon(game, lines);
  return lines;
}

std::string HintProgress::text() const {
  std::string digits;
  for (const std::uint8_t level : shown) digits += static_cast<char>('0' + level);
  return digits;
}

bool HintProgress::take_text(std::string_view text) {
  if (text.size() != shown.size()) return false;
  for (const char c : text) {
    if (c < '0' || c > '0' + kHintLevels) return false;
  }
  for (std::size_t i = 0; i < shown.size(); ++i)
    shown[i] = static_cast<std::uint8_t>(text[i] - '0');
  return true;
}

void bind_hints(StoryBindings& b) {
  for (EditionWord& word : b.edition_words) {
    if (word.word == nullptr) {
      word = {"SUGGERIMENTO", suggest, no_hint_at_question, hint_reply};
      return;
    }
  }
}

}  // namespace cunicolaria
