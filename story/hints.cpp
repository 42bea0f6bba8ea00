// SUGGERIMENTO's puzzles: for each obstacle of data/hints.txt, when it counts as
// solved, when it is worth hinting (what the player has done, carries or stands
// before), and the commands that solve it from where the player stands. The
// conditions live here, keyed by the section names of the data, because they read
// the game's state as the routines do; the texts live in the data, where a
// reader of Italian finds them without reading code.
#include "story/hints.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <queue>

#include "console/utf8.h"
#include "data/hint_data.h"
#include "engine/game.h"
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
constexpr std::size_t kScreenColumns = 79;

// --- The texts -------------------------------------------------------------------

// Each section's lines by level, 0 to 3, as data/hints.txt holds them.
using Section = std::array<std::vector<std::string>, kHintLevels + 1>;

std::map<std::string, Section, std::less<>> read_hint_data(std::string_view data) {
  std::map<std::string, Section, std::less<>> sections;
  Section* current = nullptr;
  while (!data.empty()) {
    const std::size_t end = data.find('\n');
    std::string_view line = data.substr(0, end);
    data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      current = &sections[std::string(line.substr(1, line.size() - 2))];
    } else if (current != nullptr && line.size() > 2 && line[0] >= '0' &&
               line[0] <= '0' + kHintLevels && line[1] == ' ') {
      (*current)[static_cast<std::size_t>(line[0] - '0')].emplace_back(line.substr(2));
    }
  }
  return sections;
}

const std::map<std::string, Section, std::less<>>& hint_sections() {
  static const auto sections = read_hint_data(hint_data());
  return sections;
}

const std::vector<std::string>& text_of(std::string_view section, int level) {
  static const std::vector<std::string> none;
  const auto& sections = hint_sections();
  const auto found = sections.find(section);
  if (found == sections.end() || level < 0 || level > kHintLevels) return none;
  return found->second[static_cast<std::size_t>(level)];
}

// --- Reading the state -----------------------------------------------------------

int at(const Game& g, int object) {
  return g.state.location.at(static_cast<std::size_t>(object));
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

  void type(std::string command) { commands_.push_back(std::move(command)); }

  // The moves from where the plan stands to `target`. The street is a dead end
  // behind the officer: the card is fetched before going out, and shown before
  // coming back in.
  void go(int target) {
    if (target == kStreet && room_ != kStreet && at(g_, kIdentityCard) != kStreet) {
      fetch(kIdentityCard, "TESSERINO");
    }
    const std::vector<int> moves = shortest_way(room_, target);
    for (const int direction : moves) {
      if (room_ == kStreet && direction == 0 && card_shown_ == 0) type("MOSTRA TESSERINO");
      type(kDirectionWords[static_cast<std::size_t>(direction)]);
      if (room_ == kStreet && direction == 0) card_shown_ = 0;  // the officer's gate takes it
      room_ = exit(room_, direction);
    }
  }

  // Picks up `object` from wherever it lies, unless the player has it already.
  void fetch(int object, const char* noun) {
    const int where = at(g_, object);
    if (where == kCarried || where <= 0 || was_fetched(object)) return;
    fetched_.push_back(object);
    go(where);
    type(std::string("PRENDI ") + noun);
  }

  std::size_t size() const { return commands_.size(); }
  std::vector<std::string> commands() && { return std::move(commands_); }

 private:
  static constexpr std::array<const char*, 6> kDirectionWords = {"N", "S", "E", "O", "A", "B"};

  bool was_fetched(int object) const {
    return std::find(fetched_.begin(), fetched_.end(), object) != fetched_.end();
  }

  // The room beyond exit `direction` (0 to 5) of `room`, 0 when there is none.
  int exit(int room, int direction) const {
    const std::string& exits = g_.tables.room(room).exits;
    const std::size_t field = static_cast<std::size_t>(direction) * 2;
    if (exits.size() < field + 2) return 0;
    const int target = (exits[field] - '0') * 10 + (exits[field + 1] - '0');
    return target >= 1 && target <= g_.tables.room_count ? target : 0;
  }

  // The directions of a shortest way, tried in the order N, S, E, O, A, B.
  std::vector<int> shortest_way(int from, int to) const {
    std::array<int, kMaxRooms + 1> came_from{};
    std::array<int, kMaxRooms + 1> by{};
    came_from.fill(-1);
    std::queue<int> rooms;
    came_from.at(static_cast<std::size_t>(from)) = from;
    rooms.push(from);
    while (!rooms.empty() && came_from.at(static_cast<std::size_t>(to)) < 0) {
      const int room = rooms.front();
      rooms.pop();
      for (int direction = 0; direction < 6; ++direction) {
        const int next = exit(room, direction);
        if (next == 0 || came_from.at(static_cast<std::size_t>(next)) >= 0) continue;
        came_from.at(static_cast<std::size_t>(next)) = room;
        by.at(static_cast<std::size_t>(next)) = direction;
        rooms.push(next);
      }
    }
    std::vector<int> moves;
    if (came_from.at(static_cast<std::size_t>(to)) < 0) return moves;
    for (int room = to; room != from; room = came_from.at(static_cast<std::size_t>(room))) {
      moves.insert(moves.begin(), by.at(static_cast<std::size_t>(room)));
    }
    return moves;
  }

  const Game& g_;
  int room_;
  int card_shown_;
  std::vector<int> fetched_;  // picked up by the plan so far
  std::vector<std::string> commands_;
};

// How many times to wait at the gate for Romolo, after `commands` more turns.
int waits_for_romolo(const Game& g, std::size_t commands) {
  if (at(g, kRomolo) == -kStreet) return 0;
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

bool always(const Game&) {
  return true;
}
bool never(const Game&) {
  return false;
}

std::vector<std::string> pass_the_gate(const Game& g) {
  Plan plan(g);
  plan.go(kEntrance);
  return std::move(plan).commands();
}

std::vector<std::string> sign_yourself(const Game&) {
  return {"FIRMA PETIZIONE"};
}

bool token_got(const Game& g) {
  return carried(g, kToken) || romolo_called(g);
}
bool token_left(const Game& g) {
  return !gone(g, kToken);
}
std::vector<std::string> get_token(const Game& g) {
  Plan plan(g);
  plan.fetch(kToken, "GETTONE");
  return std::move(plan).commands();
}

std::vector<std::string> call_romolo(const Game& g) {
  Plan plan(g);
  plan.fetch(kToken, "GETTONE");
  plan.go(kPhoneBooth);
  plan.type("TELEFONA");
  return std::move(plan).commands();
}

bool players_signed(const Game& g) {
  return g.state.players_signed == 1;
}
std::vector<std::string> ask_card_players(const Game& g) {
  Plan plan(g);
  plan.go(kCardPlayersRoom);
  plan.type("CHIEDI FIRMA");
  return std::move(plan).commands();
}

bool disk_found(const Game& g) {
  return !gone(g, kDisk);
}
bool disk_wanted(const Game& g) {
  return !gone(g, kOutOfTownStudent) && at(g, kPaperBag) >= 0;
}
std::vector<std::string> open_the_bag(const Game& g) {
  Plan plan(g);
  if (!carried(g, kPaperBag)) plan.go(at(g, kPaperBag));
  plan.type("APRI SACCHETTO");
  plan.type("PRENDI DISCHETTO");
  return std::move(plan).commands();
}

bool manual_got(const Game& g) {
  return carried(g, kManual) || gone(g, kManual);
}
bool osvaldo_there(const Game& g) {
  return !gone(g, kOsvaldo);
}
std::vector<std::string> take_manual(const Game& g) {
  Plan plan(g);
  plan.fetch(kManual, "LIBRO");
  return std::move(plan).commands();
}

bool osvaldo_signed(const Game& g) {
  return gone(g, kOsvaldo);
}
bool manual_carried(const Game& g) {
  return carried(g, kManual);
}
std::vector<std::string> give_manual(const Game& g) {
  Plan plan(g);
  plan.fetch(kManual, "LIBRO");
  plan.go(kOsvaldoRoom);
  plan.type("LASCIA LIBRO");
  return std::move(plan).commands();
}

bool student_signed(const Game& g) {
  return gone(g, kOutOfTownStudent);
}
std::vector<std::string> play_the_disk(const Game& g) {
  Plan plan(g);
  if (at(g, kDisk) != kComputerRoom) plan.fetch(kDisk, "DISCHETTO");
  plan.go(kComputerRoom);
  plan.type("USA DISCHETTO");
  return std::move(plan).commands();
}

bool meal_ticket_got(const Game& g) {
  return carried(g, kMealTicket) || gone(g, kMealTicket);
}
bool meal_ticket_wanted(const Game& g) {
  return !gone(g, kPerpetualStudent) && (!gone(g, kMoney) || g.state.spare_1 == 1);
}
std::vector<std::string> buy_meal_ticket(const Game& g) {
  Plan plan(g);
  const int ticket = at(g, kMealTicket);
  if (ticket > 0 && (g.state.spare_1 == 1 || ticket != kGentlemansRoom)) {
    plan.fetch(kMealTicket, "BUONO");  // paid for already, and left somewhere
  } else {
    if (at(g, kMoney) != kGentlemansRoom) plan.fetch(kMoney, "SOLDI");
    plan.go(kGentlemansRoom);
    plan.type("PRENDI BUONO");
  }
  return std::move(plan).commands();
}

bool perpetual_student_signed(const Game& g) {
  return gone(g, kPerpetualStudent);
}
std::vector<std::string> feed_perpetual_student(const Game& g) {
  Plan plan(g);
  if (!gone(g, kMealTicket)) plan.fetch(kMealTicket, "BUONO");
  plan.go(kGardenPath);
  if (!gone(g, kMealTicket)) plan.type("MOSTRA BUONO");
  plan.type("CHIEDI FIRMA");
  return std::move(plan).commands();
}

bool nina_signed(const Game& g) {
  return g.state.nina_signed == 1;
}
std::vector<std::string> ask_nina(const Game& g) {
  Plan plan(g);
  plan.go(kNinasRoom);
  plan.type("CHIEDI FIRMA");
  return std::move(plan).commands();
}

bool child_signed(const Game& g) {
  return gone(g, kChild);
}
std::vector<std::string> console_child(const Game& g) {
  Plan plan(g);
  plan.go(-at(g, kChild));
  plan.type("CONSOLA BAMBINA");
  return std::move(plan).commands();
}

bool girl_signed(const Game& g) {
  return gone(g, kGirl);
}
std::vector<std::string> kiss_girl(const Game& g) {
  Plan plan(g);
  plan.go(kHill);
  plan.type("BACIA RAGAZZA");
  return std::move(plan).commands();
}

bool card_back(const Game& g) {
  return gone(g, kGirl) && carried(g, kIdentityCard);
}
bool card_left_behind(const Game& g) {
  return gone(g, kGirl) && !carried(g, kIdentityCard);
}
std::vector<std::string> fetch_card(const Game& g) {
  Plan plan(g);
  plan.fetch(kIdentityCard, "TESSERINO");
  return std::move(plan).commands();
}

std::vector<std::string> meet_romolo(const Game& g) {
  Plan plan(g);
  plan.go(kStreet);
  for (int n = waits_for_romolo(g, plan.size()); n > 0; --n) plan.type("ASPETTA");
  plan.type("CHIEDI FIRMA");
  return std::move(plan).commands();
}

bool twelve_signatures(const Game& g) {
  return g.state.signatures == kSignaturesWanted;
}
std::vector<std::string> see_the_dean(const Game& g) {
  Plan plan(g);
  plan.go(kDeansOffice);
  plan.type("MOSTRA PETIZIONE");
  return std::move(plan).commands();
}

bool gate_passed(const Game& g) {
  return !gate_in_the_way(g);
}

constexpr Puzzle kPuzzles[] = {
    {"cancello", gate_passed, gate_in_the_way, pass_the_gate},
    {"firma", [](const Game& g) { return g.state.self_signed == 1; }, always, sign_yourself},
    {"gettone", token_got, token_left, get_token},
    {"telefonata", romolo_called, token_got, call_romolo},
    {"perdigiorno", players_signed, always, ask_card_players},
    {"sacchetto", disk_found, disk_wanted, open_the_bag},
    {"libro", manual_got, osvaldo_there, take_manual},
    {"osvaldo", osvaldo_signed, manual_carried, give_manual},
    {"fuorisede", student_signed, disk_found, play_the_disk},
    {"buono", meal_ticket_got, meal_ticket_wanted, buy_meal_ticket},
    {"fuoricorso", perpetual_student_signed, meal_ticket_got, feed_perpetual_student},
    {"nina", nina_signed, always, ask_nina},
    {"bambina", child_signed, always, console_child},
    {"ragazza", girl_signed, always, kiss_girl},
    {"tesserino", card_back, card_left_behind, fetch_card},
    // The call made, Romolo is worth a hint at once: the count runs while the
    // player does the rest.
    {"romolo", romolo_signed, romolo_called, meet_romolo},
    // The dean's check ends the game in victory, so it is never seen solved.
    {"preside", never, twelve_signatures, see_the_dean},
};

// An afternoon that can no longer be won, and the section that says why.
const char* lost_afternoon(const Game& g) {
  if (g.state.room == kStreet && !carried(g, kIdentityCard) && at(g, kIdentityCard) != kStreet) {
    return "!senza_tesserino";
  }
  if (!gone(g, kPerpetualStudent) && at(g, kMealTicket) == kGentlemansRoom &&
      g.state.spare_1 == 0 && gone(g, kMoney)) {
    return "!senza_soldi";
  }
  if (g.state.signatures > kSignaturesWanted) return "!troppe_firme";
  return nullptr;
}

// --- The reply -------------------------------------------------------------------

// The commands as the player reads them: one line, broken between commands.
void add_commands(std::vector<std::string>& lines, const std::vector<std::string>& commands) {
  std::string line(kCommandsIntro);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const std::string item = commands[i] + (i + 1 < commands.size() ? "," : ".");
    if (utf8::length(line) + 1 + item.size() > kScreenColumns && line.back() != ' ') {
      lines.push_back(line);
      line.clear();
    } else if (line.back() != ' ') {
      line += ' ';
    }
    line += item;
  }
  lines.push_back(line);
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

}  // namespace

std::span<const Puzzle> puzzles() {
  return kPuzzles;
}

std::vector<std::string> hint_text(std::string_view section, int level) {
  return text_of(section, level);
}

std::vector<std::string> hint_level(const Game& game, std::size_t puzzle, int level) {
  const Puzzle& p = kPuzzles[puzzle];
  std::vector<std::string> lines = text_of(p.id, level);
  if (level == kHintLevels) {
    const std::vector<std::string> commands = p.solution(game);
    if (!commands.empty()) add_commands(lines, commands);
  }
  return lines;
}

std::vector<std::string> next_hint(const Game& game, HintProgress& progress) {
  progress.shown.resize(std::size(kPuzzles), 0);
  std::vector<std::string> lines;
  std::optional<std::size_t> next;
  std::optional<std::size_t> seen_in_full;
  if (const char* lost = lost_afternoon(game)) {
    lines = text_of(lost, 0);
  } else {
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
  for (const int level : shown) digits += static_cast<char>('0' + level);
  return digits;
}

bool HintProgress::take_text(std::string_view text) {
  if (text.size() != std::size(kPuzzles)) return false;
  std::vector<int> levels;
  for (const char c : text) {
    if (c < '0' || c > '0' + kHintLevels) return false;
    levels.push_back(c - '0');
  }
  shown = std::move(levels);
  return true;
}

}  // namespace cunicolaria
