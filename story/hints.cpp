// SUGGERIMENTO's obstacles: for each section of data/hints.txt, when it counts as
// solved, what it costs in minutes of the afternoon, what it depends on, and the
// commands that solve it from where the player stands; and the plan that orders
// the open ones so as to reach the dean soonest. The conditions live here, keyed
// by the section names of the data, because they read the game's state as the
// routines do; the texts live in the data, where a reader of Italian (or a
// translator) finds them without reading code.
#include "story/hints.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "console/screen.h"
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
// Romolo reaches the gate this many minutes after the call.
constexpr int kRomolosWalk = 40;
constexpr int kDeansOffice = 13;
constexpr int kNinasRoom = 14;
constexpr int kCardPlayersRoom = 28;
constexpr int kComputerRoom = 29;
constexpr int kPhoneBooth = 42;
// The minutes that an action calling spend_time once costs, its own turn included.
constexpr int kSpentAction = 6;
constexpr int kTheKiss = 1 + 3 * 5;         // the turn and three times spend_time
constexpr int kPlayingTheDisk = 1 + 5 * 5;  // four times, and once more for the student
// Less than this to spare is cutting it fine.
constexpr int kLittleToSpare = 15;
// The widest line of a hint, so that no terminal wraps it on its own.
constexpr std::size_t kScreenColumns = Screen::kWidth - 1;

// --- The texts -------------------------------------------------------------------

// The lines of `level` (0 to 3) of `section` of data/hints.txt, joined into one
// paragraph; empty when there are none. Read where the text lies: only when a
// hint is asked for.
std::string paragraph(Language language, std::string_view section, int level) {
  std::string_view data = hint_data(language);
  std::string text;
  bool inside = false;
  while (!data.empty()) {
    const std::size_t end = data.find('\n');
    const std::string_view line = data.substr(0, end);
    data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      if (inside) break;
      inside = line.substr(1, line.size() - 2) == section;
    } else if (inside && line.size() > 2 && line[0] == '0' + level && line[1] == ' ') {
      if (!text.empty()) text += ' ';
      text += line.substr(2);
    }
  }
  return text;
}

// `text` with each {name} replaced by its value.
struct Value {
  std::string_view name;
  std::string value;
};
std::string filled(std::string text, std::initializer_list<Value> values) {
  for (const Value& v : values) {
    const std::string mark = "{" + std::string(v.name) + "}";
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + v.value.size())) {
      text.replace(at, mark.size(), v.value);
    }
  }
  return text;
}

std::string phrase(Language language, std::string_view section,
                   std::initializer_list<Value> values = {}) {
  return filled(paragraph(language, section, 0), values);
}

void add_broken(std::vector<std::string>& lines, const std::string& text) {
  if (text.empty()) return;
  for (std::string& line : utf8::wrapped(text, kScreenColumns)) lines.push_back(std::move(line));
}

// A length of time as the hints say it: "un'ora e 5 minuti".
std::string duration(Language language, long minutes) {
  const long hours = minutes / 60;
  const long rest = minutes % 60;
  std::string h = hours == 1 ? phrase(language, "=un_ora")
                             : phrase(language, "=ore", {{"n", std::to_string(hours)}});
  std::string m = rest == 1 ? phrase(language, "=un_minuto")
                            : phrase(language, "=minuti", {{"n", std::to_string(rest)}});
  if (hours == 0) return m;
  if (rest == 0) return h;
  return phrase(language, "=ore_e_minuti", {{"ore", h}, {"minuti", m}});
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
bool romolo_at_gate(const Game& g) {
  return at(g, kRomolo) == -kStreet;
}
bool romolo_called(const Game& g) {
  return g.state.timer_2 != 0 || romolo_at_gate(g);
}
bool romolo_signed(const Game& g) {
  return !romolo_at_gate(g) && g.state.timer_2 > kRomoloHasCome;
}
// The room where something lies or stands, 0 when it is nowhere the player can go.
int room_of(const Game& g, int object) {
  const int where = at(g, object) < 0 ? -at(g, object) : at(g, object);
  return where >= 1 && where <= g.tables.room_count ? where : 0;
}
// Lying in a room, to be picked up there: that room, else 0.
int lying_in(const Game& g, int object) {
  const int where = at(g, object);
  return where >= 1 && where <= g.tables.room_count ? where : 0;
}
bool card_at_hand_outside(const Game& g) {
  return carried(g, kIdentityCard) || at(g, kIdentityCard) == kStreet;
}
bool watch_at_gate(const Game& g) {
  return carried(g, kWatch) || at(g, kWatch) == kStreet;
}
bool money_at_hand_for_ticket(const Game& g) {
  return carried(g, kMoney) || at(g, kMoney) == kGentlemansRoom;
}
bool ticket_to_buy(const Game& g) {
  return at(g, kMealTicket) == kGentlemansRoom && g.state.meal_ticket_bought() == 0;
}

// --- The obstacles ---------------------------------------------------------------

// Their sections in the data, and their conditions and solutions, chosen by a
// switch rather than through pointers, which the browser's build would have to
// instrument. The plan orders those from `token` to `romolo`.
namespace obstacle {
enum : std::size_t {
  gate,      // only for a player outside the gate
  card,      // the card left behind, fetched before going out
  own_name,  // anywhere, a minute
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
  romolo,
  dean,  // the dean's check ends the game in victory, so it is never seen solved
  count
};
constexpr std::size_t kFirstTask = token;
constexpr std::size_t kTasks = romolo - token + 1;
constexpr std::size_t kPlanned = kTasks + 1;  // and the card, fetched for Romolo
}  // namespace obstacle

static_assert(obstacle::count == kPuzzleCount);
static_assert(obstacle::kTasks == 13);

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

// Whether an obstacle is still open: its signature or its part of one still to get.
bool open(const Game& g, std::size_t o) {
  switch (o) {
    case obstacle::gate:
      return g.state.room == kStreet;
    case obstacle::card:
      return !card_at_hand_outside(g) && !romolo_signed(g);
    case obstacle::own_name:
      return g.state.self_signed == 0;
    case obstacle::token:
      return !carried(g, kToken) && !romolo_called(g);
    case obstacle::call:
      return !romolo_called(g);
    case obstacle::card_players:
      return g.state.players_signed == 0;
    case obstacle::bag:
      return gone(g, kDisk) && !gone(g, kOutOfTownStudent);
    case obstacle::manual:
      return !carried(g, kManual) && !gone(g, kManual) && at(g, kManual) != kOsvaldoRoom &&
             !gone(g, kOsvaldo);
    case obstacle::osvaldo:
      return !gone(g, kOsvaldo);
    case obstacle::student:
      return !gone(g, kOutOfTownStudent);
    case obstacle::meal_ticket:
      return !carried(g, kMealTicket) && !gone(g, kMealTicket) &&
             at(g, kMealTicket) != kGardenPath && !gone(g, kPerpetualStudent);
    case obstacle::perpetual:
      return !gone(g, kPerpetualStudent);
    case obstacle::nina:
      return g.state.nina_signed == 0;
    case obstacle::child:
      return !gone(g, kChild);
    case obstacle::girl:
      return !gone(g, kGirl);
    case obstacle::romolo:
      return !romolo_signed(g);
    default:
      return true;
  }
}

// The signatures an obstacle adds.
int weight(std::size_t o) {
  switch (o) {
    case obstacle::card_players:
      return 4;
    case obstacle::own_name:
    case obstacle::osvaldo:
    case obstacle::student:
    case obstacle::perpetual:
    case obstacle::nina:
    case obstacle::child:
    case obstacle::girl:
    case obstacle::romolo:
      return 1;
    default:
      return 0;
  }
}

// The obstacle that must be out of the way first, or `count`.
std::size_t depends_on(std::size_t o) {
  switch (o) {
    case obstacle::call:
      return obstacle::token;
    case obstacle::romolo:
      return obstacle::call;
    case obstacle::student:
      return obstacle::bag;
    case obstacle::osvaldo:
      return obstacle::manual;
    case obstacle::perpetual:
      return obstacle::meal_ticket;
    default:
      return obstacle::count;
  }
}

// Where an obstacle of the plan is solved: the room its commands start in (a
// thing to fetch on the way first), their minutes there, and the room they end
// in. Romolo's depend on the card and the clock, and are worked out apart.
struct Task {
  bool possible = false;
  int start = 0;
  int minutes = 0;
  int end = 0;
  int fetch = 0;  // a room to pick something up in on the way to `start`, or 0
};

Task task_of(const Game& g, std::size_t o) {
  const auto here = [](int room, int minutes) { return Task{room != 0, room, minutes, room, 0}; };
  switch (o) {
    case obstacle::token:
      return here(lying_in(g, kToken), 1);
    case obstacle::call:
      return here(kPhoneBooth, 1);
    case obstacle::card_players:
      return here(kCardPlayersRoom, 1);
    case obstacle::bag:
      // A bag in hand is opened by the computer, where the disk then lies at hand.
      if (carried(g, kPaperBag)) return here(kComputerRoom, 1);
      return here(lying_in(g, kPaperBag), 2);
    case obstacle::manual:
      return here(lying_in(g, kManual), 1);
    case obstacle::osvaldo:
      return here(kOsvaldoRoom, 1);
    case obstacle::student: {
      Task t = here(kComputerRoom, kPlayingTheDisk);
      const int disk = lying_in(g, kDisk);
      if (!gone(g, kDisk) && !carried(g, kDisk) && disk != kComputerRoom) {
        t.fetch = disk;
        t.possible = disk != 0;
      }
      return t;
    }
    case obstacle::meal_ticket: {
      if (!ticket_to_buy(g)) return here(lying_in(g, kMealTicket), 1);
      Task t = here(kGentlemansRoom, 1);
      if (!money_at_hand_for_ticket(g)) {
        t.fetch = lying_in(g, kMoney);
        t.possible = t.fetch != 0;
      }
      return t;
    }
    case obstacle::perpetual:
      return here(kGardenPath, gone(g, kMealTicket) ? 1 : 2);
    case obstacle::nina:
      return here(kNinasRoom, 1);
    case obstacle::child: {
      const int room = room_of(g, kChild);
      return here(room == kRegistry || room == kChildClassroom ? room : 0, 1);
    }
    case obstacle::girl: {
      Task t = here(room_of(g, kGirl), kTheKiss);
      t.end = kClassroom;
      return t;
    }
    default:
      return {};
  }
}

// --- The map ---------------------------------------------------------------------

// The moves of a shortest way between any two rooms, along the room table's
// exits, tried in the order N, S, E, O, A, B.
class Ways {
 public:
  explicit Ways(const Game& g) : g_(g), rooms_(g.tables.room_count) {}

  // The moves from `from` to `to`, or -1 when there is no way.
  int moves(int from, int to) {
    if (!on_map(from) || !on_map(to)) return -1;
    const Tree& tree = tree_from(from);
    return tree.depth[static_cast<std::size_t>(to)];
  }

  // The directions (0 to 5) of that way, in order; none when there is no way.
  std::size_t way(int from, int to, std::array<int, kMaxRooms>& directions) {
    if (moves(from, to) <= 0) return 0;
    const Tree& tree = tree_from(from);
    std::size_t length = 0;
    for (int room = to; room != from; room = tree.came_from[static_cast<std::size_t>(room)]) {
      directions[length++] = tree.by[static_cast<std::size_t>(room)];
    }
    std::reverse(directions.begin(), directions.begin() + static_cast<std::ptrdiff_t>(length));
    return length;
  }

  int exit(int room, int direction) const { return exit_of(g_.tables, room, direction + 1); }

 private:
  struct Tree {
    bool built = false;
    std::array<int, kMaxRooms + 1> came_from{};
    std::array<int, kMaxRooms + 1> by{};
    std::array<int, kMaxRooms + 1> depth{};
  };

  bool on_map(int room) const { return room >= 1 && room <= rooms_; }

  const Tree& tree_from(int from) {
    Tree& tree = trees_[static_cast<std::size_t>(from)];
    if (tree.built) return tree;
    tree.built = true;
    tree.depth.fill(-1);
    std::array<int, kMaxRooms + 1> reached{};
    std::size_t count = 0;
    tree.depth[static_cast<std::size_t>(from)] = 0;
    reached[count++] = from;
    for (std::size_t i = 0; i < count; ++i) {
      const int room = reached[i];
      for (int direction = 0; direction < 6; ++direction) {
        const int next = exit(room, direction);
        if (!on_map(next) || tree.depth[static_cast<std::size_t>(next)] >= 0) continue;
        tree.depth[static_cast<std::size_t>(next)] = tree.depth[static_cast<std::size_t>(room)] + 1;
        tree.came_from[static_cast<std::size_t>(next)] = room;
        tree.by[static_cast<std::size_t>(next)] = direction;
        reached[count++] = next;
      }
    }
    return tree;
  }

  const Game& g_;
  int rooms_;
  std::array<Tree, kMaxRooms + 1> trees_{};
};

// --- The plan --------------------------------------------------------------------

constexpr int kNever = std::numeric_limits<int>::max() / 4;

// The afternoon as the plan sees it: the open obstacles of the plan as tasks, and
// what Romolo's walk, the card and the gate ask.
class Planner {
 public:
  // `at_the_watch`: Romolo is waited for at the watch, which gives every minute
  // back; else with ASPETTA, six minutes a time, and each state of the search
  // keeps up to `timed_ways` ways, with their call times, while he is on his way
  // (1: only the quickest, which may miss an order that calls him earlier).
  Planner(const Game& g, bool at_the_watch, std::size_t timed_ways = 1)
      : g_(g), ways_(g), at_the_watch_(at_the_watch), timed_ways_(timed_ways) {
    for (std::size_t t = 0; t < obstacle::kTasks; ++t) {
      const std::size_t o = obstacle::kFirstTask + t;
      if (!open(g, o)) continue;
      Task task = task_of(g, o);
      if (o == obstacle::romolo) task.possible = true;
      const std::size_t before = depends_on(o);
      if (before != obstacle::count && open(g, before)) {
        const int slot = slot_[before - obstacle::kFirstTask];
        if (slot < 0) task.possible = false;  // what it depends on cannot be done
      }
      if (!task.possible) continue;
      slot_[t] = static_cast<int>(count_);
      obstacle_[count_] = o;
      task_[count_] = task;
      ++count_;
    }
    for (std::size_t i = 0; i < count_; ++i) {
      const std::size_t before = depends_on(obstacle_[i]);
      if (before != obstacle::count && open(g, before)) {
        needs_[i] = 1u << static_cast<unsigned>(slot_[before - obstacle::kFirstTask]);
      }
    }
    if (const int s = slot_[obstacle::girl - obstacle::kFirstTask]; s >= 0) girl_bit_ = 1u << s;
    if (const int s = slot_[obstacle::call - obstacle::kFirstTask]; s >= 0) call_slot_ = s;
    romolo_slot_ = slot_[obstacle::romolo - obstacle::kFirstTask];
    // The card, for the walk out to Romolo: a card carried now is left on the
    // hill by the kiss, and fetched from there after it when the kiss comes
    // first; a card lying inside is fetched from where it lies, and then a kiss
    // before Romolo would leave it on the hill again, which the plan does not do.
    for (std::size_t i = 0; i < count_; ++i) {
      const bool out = task_[i].start == kStreet || task_[i].fetch == kStreet ||
                       obstacle_[i] == obstacle::romolo;
      if (out) street_ |= 1u << i;
    }
    if (romolo_slot_ >= 0 && !card_at_hand_outside(g) && lying_in(g, kIdentityCard) == 0) {
      romolo_slot_ = -1;  // no way out and back in: not Romolo's signature
      count_ = static_cast<std::size_t>(slot_[obstacle::romolo - obstacle::kFirstTask]);
    }
    if (romolo_slot_ >= 0 && !card_at_hand_outside(g)) {
      card_lies_inside_ = true;
      add_card(lying_in(g, kIdentityCard), 0);
      needs_[static_cast<std::size_t>(romolo_slot_)] |= card_bit_;
    } else if (romolo_slot_ >= 0 && carried(g, kIdentityCard) && girl_bit_ != 0) {
      add_card(kHill, girl_bit_);
    }
    if (g.state.timer_2 == 0 && !romolo_at_gate(g)) {
      romolo_ready_ = -1;  // his walk starts with the call
    } else {
      romolo_ready_ = romolo_at_gate(g) ? 0 : std::max(g.state.timer_2, 1);
    }
  }

  void add_card(int room, unsigned needs) {
    card_bit_ = 1u << count_;
    obstacle_[count_] = obstacle::card;
    task_[count_] = Task{true, room, 1, room, 0};
    needs_[count_] = needs;
    ++count_;
  }

  // Whether task `next` may follow the tasks of `set`, beyond what it depends
  // on: Romolo with the card at hand, the kiss not between fetching a card that
  // lay inside and meeting him.
  bool may_follow(unsigned set, int next) const {
    if ((street_ & 1u << next) != 0 && !card_at_hand_then(set)) return false;
    if (card_lies_inside_ && (girl_bit_ & 1u << next) != 0 && (set & card_bit_) != 0) {
      return romolo_slot_ >= 0 && (set & 1u << romolo_slot_) != 0;
    }
    return true;
  }

  // Whether the card is at hand for going out, after the tasks of `set`.
  bool card_at_hand_then(unsigned set) const {
    if (card_lies_inside_) return (set & card_bit_) != 0;
    return (set & girl_bit_) == 0 || (set & card_bit_) != 0 || !carried(g_, kIdentityCard);
  }

  // The minutes from where the player stands to the start of `room`'s task, the
  // gate's included: a player outside shows the card and walks in first.
  int from_here(int room) {
    const int here = g_.state.room;
    if (here == kStreet && room != kStreet && g_.state.card_shown != 0) {
      const int moves = ways_.moves(here, room);
      return moves < 0 ? kNever : moves;
    }
    return between(here, room);
  }
  // The minutes of the moves between two rooms; out of the street the officer
  // sees the card first.
  int between(int from, int to) {
    const int moves = ways_.moves(from, to);
    if (moves < 0) return kNever;
    return from == kStreet && to != kStreet ? moves + 1 : moves;
  }

  // The minutes of a task other than Romolo's started in room `from` (0: where
  // the player stands), up to the end of its commands.
  int minutes_of(std::size_t i, int from) {
    const Task& t = task_[i];
    const auto go = [&](int room) { return from == 0 ? from_here(room) : between(from, room); };
    if (t.fetch != 0) {
      const int to_fetch = go(t.fetch);
      const int on = between(t.fetch, t.start);
      if (to_fetch >= kNever || on >= kNever) return kNever;
      return to_fetch + 1 + on + t.minutes;
    }
    const int moves = go(t.start);
    return moves >= kNever ? kNever : moves + t.minutes;
  }

  // The minutes of Romolo's part up to the wait for him, from room `from` (0:
  // where the player stands): to the gate, and the card shown. His signature and
  // the way back in take two more.
  int walk_to_gate(int from) {
    if (from == 0 && g_.state.room == kStreet) return g_.state.card_shown != 0 ? 0 : 1;
    const int moves = between(from == 0 ? g_.state.room : from, kStreet);
    return moves >= kNever ? kNever : moves + 1;
  }

  // What waiting `wait` minutes of Romolo's walk costs of the afternoon: nothing
  // at the watch; else just those minutes, six at a time with ASPETTA and the
  // rest a command each (so that an earlier arrival never ends the wait later).
  int waiting_minutes(int wait) const { return at_the_watch_ ? 0 : wait; }

  int end_of(std::size_t i) const {
    return obstacle_[i] == obstacle::romolo ? kEntrance : task_[i].end;
  }

  // The search: for every set of tasks done, ending with each one, the fewest
  // minutes from now; then the set that brings the signatures to twelve and the
  // dean's desk soonest. Fills `order` with the tasks in their order. Only the
  // sets that hold whatever their tasks depend on are searched.
  int search(int wanted, bool own_open, std::vector<std::size_t>& order) {
    const std::size_t n = count_;
    const std::size_t here = n;  // the start, as a last task
    const unsigned sets = 1u << n;
    const int romolo = romolo_slot_;
    // The minutes between tasks that no clock changes; Romolo's walk to the gate
    // with and without the kiss done, and the way to the dean, from each end.
    std::array<std::array<int, obstacle::kPlanned>, obstacle::kPlanned + 1> step{};
    std::array<int, obstacle::kPlanned + 1> to_gate{};
    std::array<int, obstacle::kPlanned + 1> to_dean{};
    for (std::size_t last = 0; last <= n; ++last) {
      const int from = last == here ? 0 : end_of(last);
      for (std::size_t next = 0; next < n; ++next) {
        step[last][next] = static_cast<int>(next) == romolo ? 0 : minutes_of(next, from);
      }
      to_gate[last] = walk_to_gate(from);
      to_dean[last] = from == 0 ? from_here(kDeansOffice) : between(from, kDeansOffice);
    }
    // The sets searched, in increasing order, each after all of its subsets, and
    // the signatures that each brings.
    std::array<unsigned, obstacle::kPlanned> dependent{};
    std::array<unsigned, obstacle::kPlanned> first{};
    std::size_t dependents = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (needs_[i] == 0) continue;
      dependent[dependents] = 1u << i;
      first[dependents++] = needs_[i];
    }
    // Each state holds the quickest ways to it; while the call is made and
    // Romolo not yet met, waited for with ASPETTA, an earlier call can make up
    // for a later arrival, so the states of those sets keep a few ways, none
    // quicker with an earlier call than another. A call long enough ago no
    // longer counts.
    const bool timed = !at_the_watch_ && romolo_ready_ < 0 && romolo >= 0 && call_slot_ >= 0;
    const unsigned call_bit = call_slot_ >= 0 ? 1u << call_slot_ : 0;
    const unsigned romolo_bit = romolo >= 0 ? 1u << romolo : 0;
    const auto ways_of = [&](unsigned set) -> std::size_t {
      return timed && (set & call_bit) != 0 && (set & romolo_bit) == 0 ? timed_ways_ : 1;
    };
    // Where each set's states begin, for the sets searched.
    std::vector<std::int32_t> start(sets, -1);
    std::vector<std::int16_t> signatures(sets, 0);
    std::vector<std::uint16_t> searched;
    std::size_t states = 0;
    for (unsigned set = 0; set < sets; ++set) {
      if (set != 0) {
        signatures[set] = static_cast<std::int16_t>(
            signatures[set & (set - 1)] +
            weight(obstacle_[static_cast<std::size_t>(__builtin_ctz(set))]));
      }
      bool whole = true;
      for (std::size_t k = 0; k < dependents && whole; ++k) {
        whole = (set & dependent[k]) == 0 || (set & first[k]) == first[k];
      }
      if (!whole) continue;
      start[set] = static_cast<std::int32_t>(states);
      states += n * ways_of(set);
      searched.push_back(static_cast<std::uint16_t>(set));
    }
    constexpr std::int16_t kUnreached = std::numeric_limits<std::int16_t>::max();
    constexpr int kLongAgo = std::numeric_limits<std::int16_t>::min();
    std::vector<std::int16_t> best(states, kUnreached);
    std::vector<std::int16_t> called(states, kLongAgo);
    std::vector<std::int32_t> came(states, -1);
    std::vector<std::uint8_t> task_of_way(states, 0);
    // Keeps the way of `minutes` with the call at `call` into state `at` (its
    // first slot) unless another is as quick with as early a call.
    // Keeps the way of `minutes` with the call at `call` among the `ways` slots
    // of the state at `at`, unless another is as quick with as early a call.
    const auto keep = [&](std::size_t at, std::size_t ways, int task, int minutes, int call,
                          int from) {
      std::size_t slot = ways;
      std::size_t slowest = 0;
      for (std::size_t j = 0; j < ways; ++j) {
        const std::size_t k = at + j;
        if (best[k] == kUnreached) {
          if (slot == ways) slot = j;
          continue;
        }
        if (best[k] <= minutes && called[k] <= call) return;
        if (best[k] >= minutes && called[k] >= call) {
          best[k] = kUnreached;  // no better than this one
          if (slot == ways) slot = j;
          continue;
        }
        if (best[k] > best[at + slowest]) slowest = j;
      }
      if (slot == ways) {
        if (best[at + slowest] <= minutes) return;
        slot = slowest;
      }
      best[at + slot] = static_cast<std::int16_t>(minutes);
      called[at + slot] = static_cast<std::int16_t>(call);
      came[at + slot] = from;
      task_of_way[at + slot] = static_cast<std::uint8_t>(task);
    };
    const unsigned all = sets - 1;
    int total = kNever;
    std::size_t best_way = states;  // where the best way ends, states for the start
    int own_of_best = 0;
    for (const unsigned set : searched) {
      const int own = signatures[set] == wanted                   ? 0
                      : own_open && signatures[set] == wanted - 1 ? 1
                                                                  : -1;
      // The tasks that may come next: the first slot of the state each leads to,
      // how many ways it keeps, and whether a call time counts there.
      std::array<std::size_t, obstacle::kPlanned> to{};
      std::array<std::size_t, obstacle::kPlanned> to_ways{};
      std::array<bool, obstacle::kPlanned> to_timed{};
      unsigned open_next = 0;
      for (unsigned rest = all & ~set; rest != 0; rest &= rest - 1) {
        const int next = __builtin_ctz(rest);
        if ((needs_[static_cast<std::size_t>(next)] & ~set) != 0 || !may_follow(set, next))
          continue;
        open_next |= 1u << next;
        const unsigned then = set | 1u << next;
        const auto i = static_cast<std::size_t>(next);
        to_ways[i] = ways_of(then);
        to[i] = static_cast<std::size_t>(start[then]) + i * to_ways[i];
        to_timed[i] = timed && (then & call_bit) != 0 && (then & romolo_bit) == 0;
      }
      const auto relax = [&](std::size_t last, int elapsed, int call, std::size_t way) {
        if (own >= 0 && to_dean[last] < kNever) {
          const int minutes = elapsed + to_dean[last] + 1 + own;
          if (minutes < total) {
            total = minutes;
            best_way = way;
            own_of_best = own;
          }
        }
        for (unsigned rest = open_next; rest != 0; rest &= rest - 1) {
          const int next = __builtin_ctz(rest);
          int minutes = step[last][static_cast<std::size_t>(next)];
          if (next == romolo) {
            const int walk = to_gate[last];
            if (walk >= kNever) continue;
            const int ready = romolo_ready_ >= 0 ? romolo_ready_
                              : call == kLongAgo ? 0
                                                 : call + kRomolosWalk;
            minutes = walk + waiting_minutes(std::max(0, ready - (elapsed + walk))) + 2;
          }
          if (minutes >= kNever) continue;
          const int then = elapsed + minutes;
          const auto i = static_cast<std::size_t>(next);
          const int from = way == states ? -1 : static_cast<int>(way);
          int call_then = kLongAgo;
          if (to_timed[i]) {
            call_then = next == call_slot_ ? then - 1 : call;
            // Long enough ago that he is at the gate by the time the player can be.
            if (then + to_gate[i] >= call_then + kRomolosWalk) call_then = kLongAgo;
          }
          const std::size_t at = to[i];
          if (to_ways[i] == 1) {
            if (then >= best[at]) continue;
            best[at] = static_cast<std::int16_t>(then);
            called[at] = static_cast<std::int16_t>(call_then);
            came[at] = from;
            task_of_way[at] = static_cast<std::uint8_t>(next);
          } else {
            keep(at, to_ways[i], next, then, call_then, from);
          }
        }
      };
      if (set == 0) {
        relax(here, 0, kLongAgo, states);
        continue;
      }
      const std::size_t base = static_cast<std::size_t>(start[set]);
      const std::size_t ways = ways_of(set);
      for (unsigned rest = set; rest != 0; rest &= rest - 1) {
        const auto last = static_cast<std::size_t>(__builtin_ctz(rest));
        for (std::size_t j = 0; j < ways; ++j) {
          const std::size_t way = base + last * ways + j;
          if (best[way] < kUnreached) relax(last, best[way], called[way], way);
        }
      }
    }
    if (total >= kNever) return 0;
    // Back along the ways kept, each with its task.
    std::vector<std::size_t> reversed;
    for (std::size_t way = best_way; way != states;) {
      reversed.push_back(obstacle_[static_cast<std::size_t>(task_of_way[way])]);
      const int before = came[way];
      way = before < 0 ? states : static_cast<std::size_t>(before);
    }
    order.assign(reversed.rbegin(), reversed.rend());
    if (own_of_best == 1) order.insert(order.begin(), obstacle::own_name);
    return total;
  }

 private:
  const Game& g_;
  Ways ways_;
  bool at_the_watch_;
  std::size_t timed_ways_;
  std::size_t count_ = 0;
  std::array<std::size_t, obstacle::kPlanned> obstacle_{};
  std::array<Task, obstacle::kPlanned> task_{};
  std::array<unsigned, obstacle::kPlanned> needs_{};
  std::array<int, obstacle::kTasks> slot_ = [] {
    std::array<int, obstacle::kTasks> none{};
    none.fill(-1);
    return none;
  }();
  unsigned girl_bit_ = 0;
  unsigned card_bit_ = 0;
  unsigned street_ = 0;  // the tasks that go out into the street
  int romolo_slot_ = -1;
  bool card_lies_inside_ = false;  // else carried, and left on the hill by the kiss
  int call_slot_ = -1;
  int romolo_ready_ = -1;  // minutes from now when he is at the gate; -1 before the call
};

// --- The way from here -----------------------------------------------------------

// The commands of a solution, built as the player would type them, following
// where they take him.
class Route {
 public:
  explicit Route(const Game& g)
      : g_(g), ways_(g), room_(g.state.room), card_shown_(g.state.card_shown) {}

  void type(std::string_view command) {
    if (commands_.count < commands_.items.size()) commands_.items[commands_.count++] = command;
  }

  // The moves from where the route stands to `target`; the officer sees the card
  // before the way north out of the street.
  void go(int target) {
    std::array<int, kMaxRooms> moves{};
    const std::size_t count = ways_.way(room_, target, moves);
    for (std::size_t i = 0; i < count; ++i) {
      const int direction = moves[i];
      if (room_ == kStreet && direction == 0) {
        if (card_shown_ == 0) type(N_("MOSTRA TESSERINO"));
        card_shown_ = 0;  // the officer's gate takes it
      }
      type(kDirectionWords[static_cast<std::size_t>(direction)]);
      room_ = ways_.exit(room_, direction);
    }
  }

  // Picks up `object` from the room it lies in, unless the player has it.
  void fetch(int object, std::string_view take) {
    const int where = lying_in(g_, object);
    if (where == 0) return;
    go(where);
    type(take);
  }

  void show_card() {
    if (card_shown_ == 0) type(N_("MOSTRA TESSERINO"));
    card_shown_ = 1;
  }

  int room() const { return room_; }
  const Commands& commands() const { return commands_; }

 private:
  static constexpr std::array<const char*, 6> kDirectionWords = {N_("N"), N_("S"), N_("E"),
                                                                 N_("O"), N_("A"), N_("B")};

  const Game& g_;
  Ways ways_;
  int room_;
  int card_shown_;
  Commands commands_;
};

// The way to Romolo: the card fetched when it lies inside, the walk out to the
// gate and the card shown to the officer, up to the wait for him.
Route to_romolo(const Game& g) {
  Route route(g);
  if (!card_at_hand_outside(g)) route.fetch(kIdentityCard, N_("PRENDI TESSERINO"));
  route.go(kStreet);
  route.show_card();
  return route;
}

// The minutes of Romolo's walk still to come when the player is at the gate
// with the card shown, `minutes` from now.
int romolo_wait(const Game& g, std::size_t minutes) {
  if (romolo_at_gate(g) || romolo_signed(g) || g.state.timer_2 == 0) return 0;
  return std::max(0, std::max(g.state.timer_2, 1) - static_cast<int>(minutes));
}

// The wait is spent at the watch, which gives every minute back, when the plan
// needs it so; else with ASPETTA, six minutes a time, and counting the
// signatures for the minutes that are left over.
Commands meet_romolo(const Game& g, bool at_the_watch) {
  Route route = to_romolo(g);
  const int wait = romolo_wait(g, route.commands().count);
  if (at_the_watch) {
    for (int n = 0; n < wait; ++n) route.type(N_("GUARDA OROLOGIO"));
  } else {
    for (int n = wait / kSpentAction; n > 0; --n) route.type(N_("ASPETTA"));
    for (int n = wait % kSpentAction; n > 0; --n) route.type(N_("CONTA FIRME"));
  }
  route.type(N_("CHIEDI FIRMA"));
  route.type(N_("N"));
  return route.commands();
}

// The commands that solve obstacle `o` from where the player stands; Romolo is
// waited for at the watch when `at_the_watch`.
Commands solve(const Game& g, std::size_t o, bool at_the_watch) {
  Route route(g);
  switch (o) {
    case obstacle::gate:
      route.go(kEntrance);
      break;
    case obstacle::card:
      route.fetch(kIdentityCard, N_("PRENDI TESSERINO"));
      break;
    case obstacle::own_name:
      route.type(N_("FIRMA PETIZIONE"));
      break;
    case obstacle::token:
      route.fetch(kToken, N_("PRENDI GETTONE"));
      break;
    case obstacle::call:
      if (!carried(g, kToken)) route.fetch(kToken, N_("PRENDI GETTONE"));
      route.go(kPhoneBooth);
      route.type(N_("TELEFONA"));
      break;
    case obstacle::card_players:
      route.go(kCardPlayersRoom);
      route.type(N_("CHIEDI FIRMA"));
      break;
    case obstacle::bag:
      if (carried(g, kPaperBag)) {
        route.go(kComputerRoom);
        route.type(N_("APRI SACCHETTO"));
      } else {
        route.go(lying_in(g, kPaperBag));
        route.type(N_("APRI SACCHETTO"));
        route.type(N_("PRENDI DISCHETTO"));
      }
      break;
    case obstacle::manual:
      route.fetch(kManual, N_("PRENDI LIBRO"));
      break;
    case obstacle::osvaldo:
      if (!carried(g, kManual) && at(g, kManual) != kOsvaldoRoom) {
        route.fetch(kManual, N_("PRENDI LIBRO"));
      }
      route.go(kOsvaldoRoom);
      route.type(N_("LASCIA LIBRO"));
      break;
    case obstacle::student:
      if (lying_in(g, kDisk) != kComputerRoom) route.fetch(kDisk, N_("PRENDI DISCHETTO"));
      route.go(kComputerRoom);
      route.type(N_("INFILA DISCHETTO"));
      break;
    case obstacle::meal_ticket:
      if (!ticket_to_buy(g)) {
        route.fetch(kMealTicket, N_("PRENDI BUONO"));
      } else {
        if (!money_at_hand_for_ticket(g)) route.fetch(kMoney, N_("PRENDI SOLDI"));
        route.go(kGentlemansRoom);
        route.type(N_("COMPRA BUONO"));
      }
      break;
    case obstacle::perpetual:
      if (!carried(g, kMealTicket) && !gone(g, kMealTicket) && at(g, kMealTicket) != kGardenPath) {
        route.fetch(kMealTicket, N_("PRENDI BUONO"));
      }
      route.go(kGardenPath);
      if (!gone(g, kMealTicket)) route.type(N_("OFFRI BUONO"));
      route.type(N_("CHIEDI FIRMA"));
      break;
    case obstacle::nina:
      route.go(kNinasRoom);
      route.type(N_("CHIEDI FIRMA"));
      break;
    case obstacle::child:
      route.go(room_of(g, kChild));
      route.type(N_("CONSOLA BIMBA"));
      break;
    case obstacle::girl:
      route.go(room_of(g, kGirl));
      route.type(N_("BACIA RAGAZZINA"));
      break;
    case obstacle::romolo:
      return meet_romolo(g, at_the_watch);
    default:
      route.go(kDeansOffice);
      route.type(N_("MOSTRA PETIZIONE"));
      break;
  }
  return route.commands();
}

// An afternoon that can no longer be won whatever the time, and the section
// that says why; empty when the signatures can still come to twelve.
std::string_view lost_for_good(const Game& g) {
  if (g.state.room == kStreet && !card_at_hand_outside(g)) return "!senza_tesserino";
  if (g.state.signatures > kSignaturesWanted) return "!troppe_firme";
  return {};
}

// --- The reply -------------------------------------------------------------------

// The commands as the player reads them: after their opening, one line broken
// between commands, a run of one command said once with its count where that is
// shorter.
void add_commands(Language language, std::vector<std::string>& lines,
                  std::span<const std::string_view> italian) {
  // Planned in the Italian words of the code, typed in the player's.
  std::vector<std::string_view> commands;
  for (const std::string_view command : italian) commands.push_back(tr(language, command));
  std::vector<std::string> items;
  for (std::size_t i = 0; i < commands.size();) {
    std::size_t run = 1;
    while (i + run < commands.size() && commands[i + run] == commands[i]) ++run;
    std::string said_once =
        phrase(language, "=ripetuto",
               {{"comando", std::string(commands[i])}, {"volte", std::to_string(run)}});
    if (run >= 3 && utf8::length(said_once) < run * (commands[i].size() + 2)) {
      items.push_back(std::move(said_once));
    } else {
      for (std::size_t k = 0; k < run; ++k) items.emplace_back(commands[i]);
    }
    i += run;
  }
  std::string line = paragraph(
      language, items.size() == 1 && commands.size() == 1 ? "=un_comando" : "=comandi", 0);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A command and its comma, or the full stop after the last one.
    const std::string item = items[i] + (i + 1 < items.size() ? "," : ".");
    if (!line.empty() && utf8::length(line) + 1 + utf8::length(item) > kScreenColumns) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += item;
  }
  lines.push_back(std::move(line));
}

// The signatures and the time left, as the petition and the watch tell them.
void add_afternoon(const Game& g, std::vector<std::string>& lines) {
  const Language language = g.language();
  const long signatures = g.state.signatures;
  if (signatures == 0) {
    add_broken(lines, phrase(language, "=firme_nessuna"));
  } else if (signatures == 1) {
    add_broken(lines, phrase(language, "=firme_una"));
  } else {
    add_broken(lines, phrase(language, "=firme", {{"firme", std::to_string(signatures)}}));
  }
  const long left = g.state.timer_1;
  const long day_minutes = 12L * 60;
  const long now = (((19 * 60 + 30 - left) % day_minutes) + day_minutes) % day_minutes;
  const long hour = now / 60 == 0 ? 12 : now / 60;
  const long minute = now % 60;
  const std::string hours = std::to_string(hour);
  const std::string minutes = std::to_string(minute);
  // The minutes in two digits, for a time written as on a digital watch (2:05).
  const std::string mm = (minute < 10 ? "0" : "") + minutes;
  std::string time;
  if (hour == 1) {
    time = minute == 0 ? phrase(language, "=ora_una_in_punto")
                       : phrase(language, "=ora_una", {{"minuti", minutes}, {"mm", mm}});
  } else {
    time = minute == 0
               ? phrase(language, "=ora_in_punto", {{"ore", hours}})
               : phrase(language, "=ora", {{"ore", hours}, {"minuti", minutes}, {"mm", mm}});
  }
  if (left <= 0) {
    add_broken(lines, phrase(language, "=tramontato", {{"ora", time}}));
    return;
  }
  const bool one = left / 60 == 1 || left == 1;
  add_broken(lines, phrase(language, one ? "=manca" : "=mancano",
                           {{"ora", time}, {"durata", duration(language, left)}}));
}

// Whether the plan reaches the dean in time, and with how much to spare.
void add_fit(Language language, const Forecast& f, std::vector<std::string>& lines) {
  const int spare = f.left - f.needed;
  const std::string needed = duration(language, f.needed);
  if (spare == 0) {
    add_broken(lines, phrase(language, "=ultimo_minuto", {{"durata", needed}}));
  } else {
    add_broken(lines, phrase(language, spare < kLittleToSpare ? "=appena_in_tempo" : "=in_tempo",
                             {{"durata", needed}, {"margine", duration(language, spare)}}));
  }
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
  g.say(g.tr("I suggerimenti arrivano quando aspetto un comando: ora rispondi S o N."));
  g.empty_line();
}

// The lines of a level, the solution's commands after level 3.
std::vector<std::string> level_lines(const Game& game, std::size_t o, int level,
                                     bool at_the_watch) {
  const Language language = game.language();
  std::vector<std::string> lines;
  const Puzzle& p = kPuzzles[o];
  std::string text = paragraph(language, p.id, level);
  if (level == kHintLevels) {
    // The level 3 that fits the case, where the data has one of its own.
    std::string_view variant;
    if (o == obstacle::bag && carried(game, kPaperBag)) variant = "sacchetto:in_mano";
    if (o == obstacle::meal_ticket && !ticket_to_buy(game)) variant = "buono:pagato";
    if (o == obstacle::perpetual && gone(game, kMealTicket)) variant = "fuoricorso:pagato";
    if (o == obstacle::romolo && at_the_watch &&
        romolo_wait(game, to_romolo(game).commands().count) > 0) {
      variant = "romolo:orologio";
    }
    if (!variant.empty()) text = paragraph(language, variant, level);
  }
  if (const int room = lying_in(game, kIdentityCard); o == obstacle::card && room != 0) {
    text = filled(text, {{"luogo", std::string(map_layout(language).name_of(room, game.tables))}});
  }
  add_broken(lines, text);
  if (level == kHintLevels) {
    const Commands commands = solve(game, o, at_the_watch);
    if (commands.count > 0) add_commands(language, lines, commands.all());
  }
  return lines;
}

}  // namespace

std::span<const Puzzle> puzzles() {
  return kPuzzles;
}

bool Puzzle::solved(const Game& g) const {
  return index != obstacle::dean && !open(g, index);
}

bool Puzzle::worth_hinting(const Game& g) const {
  if (!open(g, index)) return false;
  switch (index) {
    case obstacle::gate:
      return card_at_hand_outside(g);
    case obstacle::card:
      return lying_in(g, kIdentityCard) != 0;
    case obstacle::own_name:
      return true;
    case obstacle::dean:
      return g.state.signatures == kSignaturesWanted;
    default:
      break;
  }
  const std::size_t before = depends_on(index);
  if (before != obstacle::count && open(g, before)) return false;
  return task_of(g, index).possible || index == obstacle::romolo;
}

Commands Puzzle::solution(const Game& g) const {
  return solve(g, index, index == obstacle::romolo && forecast(g).at_the_watch);
}

Forecast forecast(const Game& game) {
  Forecast f;
  f.left = game.state.timer_1;
  f.lost = lost_for_good(game);
  if (!f.lost.empty()) return f;
  // Romolo is waited for with ASPETTA, unless only the watch's free minutes
  // make the plan fit. The quick search keeps one way to each state, the
  // quickest, although one that called him earlier might wait less for him at
  // the gate; where the time is short, the search that keeps several ways
  // decides.
  const int wanted = kSignaturesWanted - game.state.signatures;
  const bool own_open = open(game, obstacle::own_name);
  std::vector<std::size_t> tasks;
  f.needed = Planner(game, false).search(wanted, own_open, tasks);
  const auto try_again = [&](bool at_the_watch, std::size_t ways) {
    std::vector<std::size_t> other;
    const int needed = Planner(game, at_the_watch, ways).search(wanted, own_open, other);
    if (needed != 0 && (f.needed == 0 || needed < f.needed)) {
      f.needed = needed;
      tasks = std::move(other);
      f.at_the_watch = at_the_watch;
    }
  };
  const bool call_to_make = open(game, obstacle::call) && open(game, obstacle::romolo);
  if (call_to_make && (f.needed == 0 || f.left - f.needed < kLittleToSpare)) try_again(false, 4);
  if ((f.needed == 0 || f.needed > f.left) && watch_at_gate(game)) try_again(true, 1);
  if (f.needed == 0) {
    const bool no_money = open(game, obstacle::meal_ticket) && ticket_to_buy(game) &&
                          !money_at_hand_for_ticket(game) && lying_in(game, kMoney) == 0;
    f.lost = no_money ? "!senza_soldi" : "!poche_firme";
    return f;
  }
  if (f.needed > f.left) f.lost = "!tardi";
  // The hints' order: the way in for a player outside (or Romolo there, first),
  // the player's own name, the plan's tasks, and the dean.
  std::vector<std::size_t>& order = f.order;
  const bool outside = game.state.room == kStreet;
  const bool own = !tasks.empty() && tasks.front() == obstacle::own_name;
  if (own) tasks.erase(tasks.begin());
  // A first task that begins in the street passes the gate on its own way.
  const auto in_the_street = [&](std::size_t o) {
    const Task t = task_of(game, o);
    return o == obstacle::romolo || t.start == kStreet || t.fetch == kStreet;
  };
  if (outside && (tasks.empty() || !in_the_street(tasks.front()))) order.push_back(obstacle::gate);
  order.insert(order.end(), tasks.begin(), tasks.end());
  if (own) order.insert(order.begin() + (outside ? 1 : 0), obstacle::own_name);
  order.push_back(obstacle::dean);
  return f;
}

std::vector<std::string> hint_text(std::string_view section, int level, Language language) {
  std::vector<std::string> lines;
  add_broken(lines, paragraph(language, section, level));
  return lines;
}

std::vector<std::string> hint_level(const Game& game, std::size_t puzzle, int level) {
  return level_lines(game, puzzle, level, forecast(game).at_the_watch);
}

// Never inlined into SUGGERIMENTO's routine: that one prints, and the browser's
// build instruments whatever prints for its waits; this part waits for nothing.
[[gnu::noinline]] std::vector<std::string> next_hint(const Game& game, HintProgress& progress) {
  const Language language = game.language();
  std::vector<std::string> lines;
  const Forecast f = forecast(game);
  if (f.lost == "!tardi") {
    add_broken(lines, phrase(language, f.lost,
                             {{"durata", duration(language, f.needed)},
                              {"resto", duration(language, f.left)}}));
  } else if (!f.lost.empty()) {
    add_broken(lines, phrase(language, f.lost));
  } else if (f.order.empty()) {
    add_broken(lines, phrase(language, "=niente"));
  } else {
    const std::size_t next = f.order.front();
    if (progress.shown[next] >= kHintLevels) {
      add_broken(lines, phrase(language, "=ripeto"));
      for (std::string& line : level_lines(game, next, kHintLevels, f.at_the_watch)) {
        lines.push_back(std::move(line));
      }
    } else {
      const int level = ++progress.shown[next];
      add_broken(lines, level == kHintLevels
                            ? phrase(language, "=soluzione")
                            : phrase(language, "=livello", {{"livello", std::to_string(level)}}));
      for (std::string& line : level_lines(game, next, level, f.at_the_watch)) {
        lines.push_back(std::move(line));
      }
    }
  }
  lines.emplace_back();
  add_afternoon(game, lines);
  if (f.lost.empty() && !f.order.empty()) add_fit(language, f, lines);
  return lines;
}

std::vector<std::string> commands_in(const std::vector<std::string>& lines, Language language) {
  const std::string one = paragraph(language, "=un_comando", 0);
  const std::string many = paragraph(language, "=comandi", 0);
  std::string text;
  bool inside = false;
  for (const std::string& line : lines) {
    if (!inside && (line.starts_with(many + ' ') || line.starts_with(one + ' '))) {
      inside = true;
      text = line.substr((line.starts_with(many + ' ') ? many : one).size() + 1);
    } else if (inside) {
      text += ' ' + line;
    }
    if (inside && text.ends_with('.')) break;
  }
  std::vector<std::string> commands;
  if (!text.ends_with('.')) return commands;
  text.pop_back();
  // A repeated command: the phrase around {comando} and {volte}.
  const std::string repeated = paragraph(language, "=ripetuto", 0);
  const std::size_t command_at = repeated.find("{comando}");
  const std::size_t times_at = repeated.find("{volte}");
  const std::string between = repeated.substr(command_at + 9, times_at - command_at - 9);
  const std::string after = repeated.substr(times_at + 7);
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(", ", start);
    std::string item = text.substr(start, comma - start);
    int times = 1;
    const std::size_t mark = item.find(between);
    if (command_at == 0 && mark != std::string::npos && item.ends_with(after)) {
      const std::string count =
          item.substr(mark + between.size(), item.size() - after.size() - mark - between.size());
      if (!count.empty() &&
          std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        times = std::stoi(count);
        item.resize(mark);
      }
    }
    for (int n = 0; n < times; ++n) commands.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  return commands;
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
      word = {N_("SUGGERIMENTO"), suggest, no_hint_at_question, hint_reply};
      return;
    }
  }
}

}  // namespace cunicolaria
