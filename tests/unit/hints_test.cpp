// SUGGERIMENTO against the game itself: its texts and the words they ask the
// player to type, its obstacles and their solutions typed into real games, and
// the plan of the afternoon against the clock: afternoons won by following
// nothing but the hints, and the lost ones checked against every order.
#include "story/hints.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/plain_console.h"
#include "console/utf8.h"
#include "data/builtin_data.h"
#include "data/hint_data.h"
#include "engine/map_layout.h"
#include "engine/session.h"
#include "game_harness.h"
#include "story/world_numbers.h"

namespace cunicolaria {
namespace {

using testing::AtFirstPrompt;
using testing::GameHarness;

// A new game at its first prompt.
struct TestGame : GameHarness {
  TestGame() : GameHarness(AtFirstPrompt{}) {}
};

// Spaces after every command, for the pauses that some of them wait in; the ones
// left over are the blanks before the next line, which the game skips.
constexpr const char* kSpaces = "          ";

// Types `command` with the next turn start. A failure ending stops at its
// question, which finds no answer: it counts as an ending too.
void type(TestGame& t, const std::string& command) {
  t.play(command + "\n" + kSpaces, [&] {
    try {
      t.game.read_and_run_command();
      t.game.turn_start();
    } catch (const EndOfInput&) {
      throw GameEnd{GameEnd::Kind::restart};
    }
  });
}

void type_all(TestGame& t, const std::vector<std::string>& commands) {
  for (const std::string& command : commands) {
    if (t.ended) return;
    type(t, command);
  }
}

bool won(const TestGame& t) {
  return t.ended == GameEnd::Kind::stop && t.game.state.signatures == 12 && t.game.state.room == 13;
}

std::size_t index_of(std::string_view id) {
  const auto all = puzzles();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].id == id) return i;
  }
  ADD_FAILURE() << "no puzzle " << id;
  return 0;
}

std::vector<std::string> commands_of(const Commands& c) {
  return {c.all().begin(), c.all().end()};
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// --- The texts -------------------------------------------------------------------

TEST(HintsTest, EverySectionHasItsTextWithinTheScreen) {
  for (const Puzzle& p : puzzles()) {
    for (int level = 1; level <= kHintLevels; ++level) {
      SCOPED_TRACE(std::string(p.id) + " level " + std::to_string(level));
      const std::vector<std::string> lines = hint_text(p.id, level);
      EXPECT_FALSE(lines.empty());
      for (const std::string& line : lines) EXPECT_LE(utf8::length(line), 79u) << line;
    }
  }
  for (const char* section : {"!senza_tesserino",
                              "!senza_soldi",
                              "!troppe_firme",
                              "!poche_firme",
                              "!tardi",
                              "=livello",
                              "=soluzione",
                              "=ripeto",
                              "=un_comando",
                              "=comandi",
                              "=ripetuto",
                              "=firme",
                              "=ora",
                              "=manca",
                              "=mancano",
                              "=ore",
                              "=minuti",
                              "=in_tempo",
                              "=appena_in_tempo",
                              "=ultimo_minuto"}) {
    EXPECT_FALSE(hint_text(section, 0).empty()) << section;
  }
  for (const char* variant :
       {"sacchetto:in_mano", "buono:pagato", "fuoricorso:pagato", "romolo:orologio"}) {
    EXPECT_FALSE(hint_text(variant, 3).empty()) << variant;
  }
}

// A nudge names no object: no word by which the game knows one of its objects.
TEST(HintsTest, NoNudgeNamesAnObject) {
  TestGame t;
  std::set<int> object_nouns;
  for (int k = 1; k <= t.game.tables.object_count; ++k)
    object_nouns.insert(t.game.tables.objects[k].noun);
  for (const Puzzle& p : puzzles()) {
    for (const std::string& line : hint_text(p.id, 1)) {
      std::string word;
      for (const char c : utf8::to_upper(line) + ' ') {
        if ((c >= 'A' && c <= 'Z') || c == '-') {
          word += c;
          continue;
        }
        if (!word.empty() && object_nouns.contains(t.game.find_word(word))) {
          ADD_FAILURE() << p.id << "'s nudge names " << word << ": " << line;
        }
        word.clear();
      }
    }
  }
}

// Every verb of the hints that a player would type is one the game knows. The
// imperatives below are the ones a reader might type from a hint; those the
// vocabulary lacks, or holds with another meaning (RIPRENDI loads a saved
// game), must not appear, alone or with a pronoun after them.
TEST(HintsTest, EveryVerbThatAPlayerWouldTypeIsInTheVocabulary) {
  TestGame t;
  const std::set<std::string> imperatives = {
      "ACCAREZZA", "ACCENDI", "APRI",     "ASPETTA",  "ATTENDI", "BACIA",       "CERCA",
      "CHIAMA",    "CHIEDI",  "COMPRA",   "CONSEGNA", "CONSOLA", "CONTA",       "CONTROLLA",
      "DA",        "DAI",     "DONA",     "ENTRA",    "ESAMINA", "ESCI",        "FA",
      "FAI",       "FIRMA",   "GIOCA",    "GUARDA",   "INFILA",  "INSERISCI",   "LASCIA",
      "LEGGI",     "METTI",   "MOSTRA",   "OFFRI",    "PAGA",    "PARLA",       "PASSA",
      "PORGI",     "PORTA",   "PRENDI",   "RACCOGLI", "REGALA",  "RESTITUISCI", "RIDAI",
      "RIENTRA",   "RIMETTI", "RIPORTA",  "RIPRENDI", "RITORNA", "SALI",        "SCENDI",
      "SPENDI",    "SVUOTA",  "TELEFONA", "TORNA",    "TROVA",   "USA",         "VA",
      "VAI",       "VEDI"};
  // Known with another meaning than the hint's, or not at all.
  const std::set<std::string> misleading = {"RIPRENDI", "VAI"};
  const std::vector<std::string> pronouns = {"GLIELO", "GLIELA", "GLIENE", "GLI", "LO", "LA",
                                             "LI",     "LE",     "NE",     "CI",  "MI", "TI"};
  const auto verb_word = [&](const std::string& word) {
    const int code = t.game.find_word(word);
    return code != 0 && !misleading.contains(word);
  };
  std::string_view data = hint_data();
  char level = 0;  // of the line before, 0 after a section's name
  bool sentence_start = true;
  while (!data.empty()) {
    const std::size_t end = data.find('\n');
    const std::string line(data.substr(0, end));
    data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    if (line.size() < 2 || line[0] < '0' || line[0] > '3' || line[1] != ' ') {
      level = 0;
      continue;
    }
    if (line[0] != level) sentence_start = true;  // a paragraph begins
    level = line[0];
    const std::string text = utf8::to_upper(line.substr(2));
    const std::string as_written = line.substr(2);
    std::string word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      const char c = i < text.size() ? text[i] : ' ';
      if (c >= 'A' && c <= 'Z') {
        word += c;
        continue;
      }
      if (!word.empty()) {
        // A bare word that is also a preposition or a third person ("dai", "fa")
        // counts only where a sentence begins; one with a pronoun, or with the
        // apostrophe of the imperative ("va'"), anywhere.
        std::vector<std::string> bases;
        if (c == '\'' && (i + 1 >= text.size() || text[i + 1] == ' ')) bases.push_back(word);
        if (sentence_start) bases.push_back(word);
        if (!sentence_start &&
            !std::set<std::string>{"DA", "DAI", "FA", "FAI", "VA", "PORTA", "PASSA"}.contains(
                word)) {
          bases.push_back(word);
        }
        for (const std::string& p : pronouns) {
          if (word.size() > p.size() + 2 && word.ends_with(p)) {
            bases.push_back(word.substr(0, word.size() - p.size()));
            // An imperative ending in -i takes -gli as -i- plus the pronoun.
            bases.push_back(word.substr(0, word.size() - p.size()) + "I");
          }
        }
        // A word in capitals is the game's own command, as meant.
        const bool capitals = as_written.compare(i - word.size(), word.size(), word) == 0;
        for (const std::string& base : bases) {
          if (imperatives.contains(base) && !verb_word(base) &&
              !(capitals && t.game.find_word(base))) {
            ADD_FAILURE() << "a hint asks for " << word
                          << ", which the game does not read so: " << line;
          }
        }
        sentence_start = false;
      }
      word.clear();
      if (c == '.' || c == ':' || c == ';' || c == '!' || c == '?') sentence_start = true;
    }
  }
}

// --- The obstacles ---------------------------------------------------------------

TEST(HintsTest, AtTheStartOnlyWhatIsNotInTheWayIsSolved) {
  TestGame t;
  for (const Puzzle& p : puzzles()) {
    SCOPED_TRACE(p.id);
    const std::string_view id = p.id;
    EXPECT_EQ(p.solved(t.game), id == "cancello" || id == "tesserino");
  }
}

// Each case plays its set-up from a new start, to a state where the puzzle is
// worth hinting, then the commands of its solution, which must solve it.
struct SolutionCase {
  const char* puzzle;
  std::vector<std::string> setup;
};

TEST(HintsTest, EverySolutionSolvesItsPuzzleWhereItIsWorthHinting) {
  const std::vector<SolutionCase> cases = {
      {"cancello", {"S", "O", "S"}},
      {"cancello", {"S", "O", "S", "LASCIA TESSERINO"}},  // the card at the officer's feet
      {"firma", {}},
      {"gettone", {}},
      {"gettone", {"S", "B", "PRENDI GETTONE", "E", "LASCIA GETTONE"}},  // left in the canteen
      {"telefonata", {"S", "B", "PRENDI GETTONE"}},
      {"perdigiorno", {}},
      {"sacchetto", {}},
      {"sacchetto", {"S", "O", "S", "LASCIA TESSERINO"}},                 // from outside the gate
      {"sacchetto", {"B", "E", "E", "N", "B", "N", "PRENDI SACCHETTO"}},  // the bag in hand
      {"libro", {}},
      {"osvaldo", {"B", "N", "N", "PRENDI LIBRO"}},
      {"fuorisede",
       {"S", "E", "E", "N", "N", "B", "N", "APRI SACCHETTO"}},  // the disk on the floor
      {"buono", {}},
      {"buono", {"S", "O", "LASCIA SOLDI"}},  // the money left at the entrance
      {"fuoricorso", {"B", "E", "N", "COMPRA BUONO"}},
      {"nina", {}},
      {"bambina", {}},
      {"bambina", {"S", "E", "S", "BACIA BAMBINA"}},  // she ran to the classroom below
      {"ragazza", {}},
      {"tesserino", {"A", "BACIA RAGAZZA"}},
      {"tesserino", {"LASCIA TESSERINO", "A", "BACIA RAGAZZA"}},            // left in the square
      {"romolo", {"S", "B", "PRENDI GETTONE", "E", "A", "S", "TELEFONA"}},  // he has yet to come
  };
  for (const SolutionCase& c : cases) {
    SCOPED_TRACE(std::string(c.puzzle) + " after " + std::to_string(c.setup.size()) + " commands");
    TestGame t;
    type_all(t, c.setup);
    const Puzzle& p = puzzles()[index_of(c.puzzle)];
    ASSERT_TRUE(p.worth_hinting(t.game));
    ASSERT_FALSE(p.solved(t.game));
    const std::vector<std::string> commands =
        commands_in(hint_level(t.game, index_of(c.puzzle), 3));
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands, commands_of(p.solution(t.game)));
    type_all(t, commands);
    EXPECT_FALSE(t.ended);
    EXPECT_TRUE(p.solved(t.game));
  }
}

// The card's direction names the place where it lies, however it came there.
TEST(HintsTest, TheCardIsLookedForWhereItLies) {
  struct Case {
    std::vector<std::string> setup;
    const char* place;
  };
  const std::vector<Case> cases = {
      {{"A", "BACIA RAGAZZA"}, "«Collinetta tra le siepi»"},
      {{"LASCIA TESSERINO", "S", "E", "N", "BACIA RAGAZZA"}, "«Spiazzo con le panchine»"},
  };
  for (const Case& c : cases) {
    TestGame t;
    type_all(t, c.setup);
    const std::string direction = joined(hint_level(t.game, index_of("tesserino"), 2));
    EXPECT_NE(direction.find(c.place), std::string::npos) << direction;
  }
}

// --- Following the hints ---------------------------------------------------------

// Asks for hints and types only what their solutions say, until the afternoon
// ends or a hint says it is lost. Where little is left to spare, the minute of
// arrival at the dean that the plan foresees never comes later, while it waits
// for Romolo the same way: each solution takes just the minutes it was counted
// for. The dean is reached at the minute last foreseen.
struct Followed {
  std::vector<std::string> first_reply;
  bool declared_lost = false;
};

Followed follow_the_hints(TestGame& t) {
  Followed result;
  HintProgress progress;
  std::optional<Forecast> before;
  // timer_1 when the dean is shown the petition: his check takes no tick.
  const auto arrival = [](const Forecast& f) { return f.left - f.needed + 1; };
  for (int hints = 0; hints < 300 && !t.ended; ++hints) {
    const Forecast f = forecast(t.game);
    std::vector<std::string> reply = next_hint(t.game, progress);
    if (hints == 0) result.first_reply = reply;
    if (!f.lost.empty()) {
      result.declared_lost = true;
      EXPECT_EQ(hints, 0) << "lost only after the hints were followed:\n" << joined(reply);
      break;
    }
    // With little to spare the plan is searched in full: it comes no later.
    const bool tight = f.left - f.needed < 15;
    if (before && tight && before->at_the_watch == f.at_the_watch) {
      EXPECT_GE(arrival(f), arrival(*before)) << joined(reply);
    }
    before = f;
    const std::vector<std::string> commands = commands_in(reply);
    if (commands.empty()) continue;
    const std::size_t hinted = f.order.front();
    type_all(t, commands);
    if (!t.ended) {
      EXPECT_TRUE(puzzles()[hinted].solved(t.game)) << puzzles()[hinted].id;
    }
  }
  if (!result.declared_lost) {
    EXPECT_TRUE(won(t));
    if (before) {
      EXPECT_EQ(t.game.state.timer_1, arrival(*before));
    }
  }
  return result;
}

// Whether some order of the obstacles, each solved by its own solution, reaches
// the dean's victory: every order is tried in the game itself, the states with
// the most time left first, and a state met again with no more time not twice.
class EveryOrder {
 public:
  explicit EveryOrder(TestGame& t) : t_(t) {
    // The moves between any two rooms, along the room table's exits.
    const int rooms = t.game.tables.room_count;
    for (int a = 1; a <= rooms; ++a) {
      for (int b = 1; b <= rooms; ++b) moves_[a][b] = a == b ? 0 : 1000;
      for (int d = 1; d <= 6; ++d) {
        if (const int b = exit_of(t.game.tables, a, d); b != 0) moves_[a][b] = 1;
      }
    }
    for (int k = 1; k <= rooms; ++k)
      for (int a = 1; a <= rooms; ++a)
        for (int b = 1; b <= rooms; ++b)
          moves_[a][b] = std::min(moves_[a][b], moves_[a][k] + moves_[k][b]);
  }

  bool wins() {
    std::multimap<int, State, std::greater<>> waiting;  // by the minutes left
    waiting.emplace(t_.game.state.timer_1, t_.game.state);
    while (!waiting.empty()) {
      const State here = waiting.begin()->second;
      waiting.erase(waiting.begin());
      if (here.timer_1 < least_minutes(here) || !seen_.insert(key_of(here)).second) continue;
      for (const Puzzle& p : puzzles()) {
        t_.game.state = here;
        t_.ended.reset();
        if (!p.worth_hinting(t_.game)) continue;
        type_all(t_, commands_of(p.solution(t_.game)));
        ++tried_;
        if (won(t_)) return true;
        if (!t_.ended) waiting.emplace(t_.game.state.timer_1, t_.game.state);
      }
    }
    return false;
  }

  int tried() const { return tried_; }

 private:
  // Fewer minutes than the actions still to come take whatever the order: the
  // kiss, the disk, a command for each other signer and the dean's; and the walk
  // to the farthest signer's room and from there to the dean.
  int least_minutes(const State& s) const {
    const auto open = [&](int k) { return s.location[static_cast<std::size_t>(k)] != kNotInPlay; };
    int minutes = 1 + (s.self_signed == 0) + (s.players_signed == 0) + (s.nina_signed == 0);
    if (open(kGirl)) minutes += 16;
    if (open(kOutOfTownStudent)) minutes += 26;
    for (const int k : {kChild, kPerpetualStudent, kOsvaldo}) minutes += open(k) ? 1 : 0;
    int walk = moves_[s.room][13];
    const auto via = [&](bool still_open, int room) {
      if (still_open) walk = std::max(walk, moves_[s.room][room] + moves_[room][13]);
    };
    via(open(kGirl), 7);
    via(open(kOutOfTownStudent), 29);
    via(open(kPerpetualStudent), 21);
    via(open(kOsvaldo), 39);
    via(s.players_signed == 0, 28);
    via(s.nina_signed == 0, 14);
    via(open(kChild), std::abs(s.location[kChild]));
    return minutes + walk;
  }

  // What the clock does not change: the professor's rounds and the sunset's
  // count aside, and Romolo's as the sunset's time of his arrival.
  static std::string key_of(const State& s) {
    State key = s;
    if (key.timer_2 > 0 && key.timer_2 <= 50) key.timer_2 -= key.timer_1;
    key.timer_1 = key.timer_3 = 0;
    key.location[kProfessor] = key.location[kAssistant] = 0;
    key.shown_room = key.outdoors = key.smile_toggle = 0;
    return {reinterpret_cast<const char*>(&key), sizeof key};
  }

  TestGame& t_;
  int moves_[kMaxRooms + 1][kMaxRooms + 1] = {};
  std::set<std::string> seen_;
  int tried_ = 0;
};

// A new afternoon played by asking for hints and typing only what their
// solutions say, until the dean's victory.
TEST(HintsTest, FollowingOnlyTheSolutionsWinsTheGame) {
  TestGame t;
  const Followed followed = follow_the_hints(t);
  EXPECT_FALSE(followed.declared_lost);
}

// Afternoons begun with time wasted, or saved a few minutes from the sunset: each
// either won by following the hints or said lost at the first hint, and then no
// order of the obstacles wins it either.
TEST(HintsTest, EveryClockIsWonByTheHintsOrToldLostAtOnce) {
  struct Case {
    std::string name;
    std::function<void(TestGame&)> set;
    bool winnable;
  };
  const auto waits = [](int n) {
    return [n](TestGame& t) {
      for (int i = 0; i < n; ++i) type(t, "ASPETTA");
    };
  };
  // Everything done but `missing`, in the reading room beside the square, with
  // `left` minutes to go.
  const auto all_but = [](std::string_view missing, int left) {
    return [missing, left](TestGame& t) {
      State& s = t.game.state;
      for (const int k : {kGirl, kChild, kPerpetualStudent, kOsvaldo, kOutOfTownStudent, kManual,
                          kMealTicket, kToken, kCoin, kMoney, kRomolo}) {
        t.game.location(k) = kNotInPlay;
      }
      t.game.location(kDisk) = 29;
      t.game.location(kPerfumedNote) = kCarried;
      s.self_signed = s.players_signed = s.nina_signed = 1;
      s.meal_ticket_bought() = 1;
      s.timer_2 = 3400;
      s.signatures = 11;
      s.room = 14;
      s.timer_1 = left;
      if (missing == "nina") s.nina_signed = 0;
      if (missing == "romolo") s.timer_2 = 30;  // called ten minutes ago
      if (missing == "romolo, no watch") {
        s.timer_2 = 30;
        t.game.location(kWatch) = 22;
      }
      if (missing == "girl") {
        t.game.location(kGirl) = -7;
        s.timer_2 = 3400;
      }
    };
  };
  const std::vector<Case> cases = {
      {"a new afternoon", waits(0), true},
      {"20 waits", waits(20), true},
      {"30 waits", waits(30), true},
      {"31 waits", waits(31), true},
      {"32 waits", waits(32), false},  // a minute short
      {"40 waits", waits(40), false},
      // From the reading room: Nina, then E, E, A and the petition shown.
      {"Nina missing, time enough", all_but("nina", 5), true},
      {"Nina missing, a minute short", all_but("nina", 4), false},
      // Romolo called, thirty minutes away; the gate is six minutes off, the dean
      // four more: the watch waits for him without a minute of sunlight.
      {"Romolo on his way, the watch at hand", all_but("romolo", 14), true},
      {"Romolo on his way, the watch elsewhere", all_but("romolo, no watch", 14), false},
      {"the girl missing", all_but("girl", 30), true},
      {"the girl missing, late", all_but("girl", 20), false},
      // The card and the money left on the dean's desk after the kiss, the watch
      // on the hill: the card is best fetched with the money, long before the
      // walk out to Romolo.
      {"the card and the money on the dean's desk",
       [](TestGame& t) {
         State& s = t.game.state;
         s.room = 33;
         s.timer_1 = 100;
         s.self_signed = 1;
         s.signatures = 2;
         for (const int k : {kTramTicket, kCoin, kIdentityCard, kMoney}) t.game.location(k) = 13;
         t.game.location(kGirl) = kNotInPlay;
         t.game.location(kPerfumedNote) = kCarried;
         t.game.location(kWatch) = kHill;
       },
       true},
      // Outside the gate with the pockets emptied there: the money is picked up
      // on the way in.
      {"the pockets emptied in the street",
       [](TestGame& t) {
         State& s = t.game.state;
         s.room = kStreet;
         s.timer_1 = 116;
         s.self_signed = 1;
         s.signatures = 1;
         for (const int k : {kTramTicket, kCoin, kIdentityCard, kMoney})
           t.game.location(k) = kStreet;
         t.game.location(kWatch) = kBenchSquare;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    c.set(t);
    const Forecast f = forecast(t.game);
    const State start = t.game.state;
    const Followed followed = follow_the_hints(t);
    EXPECT_EQ(followed.declared_lost, !c.winnable) << joined(followed.first_reply);
    if (followed.declared_lost) {
      EXPECT_EQ(f.lost, "!tardi");
      const std::string reply = joined(followed.first_reply);
      EXPECT_NE(reply.find("ANNULLA"), std::string::npos) << reply;
      EXPECT_NE(reply.find("RIPRENDI"), std::string::npos) << reply;
      EXPECT_NE(reply.find(std::to_string(f.needed % 60) + " minuti"), std::string::npos) << reply;
      t.game.state = start;
      t.ended.reset();
      EveryOrder every(t);
      EXPECT_FALSE(every.wins()) << "after " << every.tried() << " solutions tried";
    }
  }
}

TEST(HintsTest, TheReplySaysWhetherThePlanFits) {
  struct Case {
    int left;
    const char* section;
  };
  // From the reading room with only Nina to ask, the plan takes five minutes.
  for (const Case& c :
       {Case{60, "=in_tempo"}, Case{12, "=appena_in_tempo"}, Case{5, "=ultimo_minuto"}}) {
    TestGame t;
    State& s = t.game.state;
    for (const int k : {kGirl, kChild, kPerpetualStudent, kOsvaldo, kOutOfTownStudent, kManual,
                        kMealTicket, kToken, kCoin, kMoney, kRomolo}) {
      t.game.location(k) = kNotInPlay;
    }
    s.self_signed = s.players_signed = 1;
    s.timer_2 = 3400;
    s.signatures = 11;
    s.room = 14;
    s.timer_1 = c.left;
    HintProgress progress;
    const std::vector<std::string> reply = next_hint(t.game, progress);
    const std::string opening = hint_text(c.section, 0).front().substr(0, 30);
    EXPECT_NE(joined(reply).find(opening), std::string::npos) << c.section << "\n" << joined(reply);
  }
}

// --- The levels and the reply ----------------------------------------------------

TEST(HintsTest, LevelsComeInTurnAndThenTheSolutionAgain) {
  TestGame t;
  HintProgress progress;
  const auto heading = [&] { return next_hint(t.game, progress).front(); };
  EXPECT_EQ(heading(), "Suggerimento 1 di 3:");
  EXPECT_EQ(heading(), "Suggerimento 2 di 3:");
  const std::vector<std::string> solution = next_hint(t.game, progress);
  EXPECT_EQ(solution.front(), "Suggerimento 3 di 3, la soluzione:");
  EXPECT_EQ(solution.at(2), "Scrivi: FIRMA PETIZIONE.");
  EXPECT_EQ(commands_in(solution), std::vector<std::string>{"FIRMA PETIZIONE"});
  // Not followed: the first of the plan stays, and so does its solution.
  const std::vector<std::string> again = next_hint(t.game, progress);
  EXPECT_EQ(again.front(), "Non ho altri suggerimenti: ti ripeto la soluzione.");
  EXPECT_EQ(commands_in(again), std::vector<std::string>{"FIRMA PETIZIONE"});
  EXPECT_EQ(progress.shown[index_of("firma")], 3);
  // Followed: the next obstacle of the plan from its first level.
  type(t, "FIRMA PETIZIONE");
  const std::vector<std::string> next = next_hint(t.game, progress);
  EXPECT_EQ(next.front(), "Suggerimento 1 di 3:");
  EXPECT_EQ(progress.text().find('1'), forecast(t.game).order.front());
}

TEST(HintsTest, ARunOfOneCommandIsSaidOnceWithItsCount) {
  TestGame t;
  const std::vector<std::string> lines = {"Scrivi, un comando alla volta: S, MOSTRA TESSERINO,",
                                          "GUARDA OROLOGIO (12 volte), CHIEDI FIRMA, N."};
  std::vector<std::string> expected = {"S", "MOSTRA TESSERINO"};
  expected.insert(expected.end(), 12, "GUARDA OROLOGIO");
  expected.insert(expected.end(), {"CHIEDI FIRMA", "N"});
  EXPECT_EQ(commands_in(lines), expected);
  // Romolo thirty minutes away, the player at the gate with his watch: with the
  // afternoon before him he waits for Romolo with ASPETTA and counts the
  // signatures for the minutes left over; with his other signatures collected
  // and twelve minutes left, only at the watch.
  t.game.state.room = kStreet;
  t.game.state.timer_2 = 30;
  t.game.location(kToken) = kNotInPlay;
  std::vector<std::string> solution = hint_level(t.game, index_of("romolo"), 3);
  ASSERT_GE(solution.size(), 2u);
  EXPECT_EQ(solution[solution.size() - 2],
            "Scrivi, un comando alla volta: MOSTRA TESSERINO, ASPETTA (4 volte),");
  EXPECT_EQ(solution.back(), "CONTA FIRME (5 volte), CHIEDI FIRMA, N.");
  State& s = t.game.state;
  for (const int k : {kGirl, kChild, kPerpetualStudent, kOsvaldo, kOutOfTownStudent, kManual,
                      kMealTicket, kCoin, kMoney}) {
    t.game.location(k) = kNotInPlay;
  }
  s.self_signed = s.players_signed = s.nina_signed = 1;
  s.signatures = 11;
  s.timer_1 = 12;
  solution = hint_level(t.game, index_of("romolo"), 3);
  EXPECT_EQ(solution.front(), hint_text("romolo:orologio", 3).front());
  ASSERT_GE(solution.size(), 2u);
  EXPECT_EQ(solution[solution.size() - 2],
            "Scrivi, un comando alla volta: MOSTRA TESSERINO, GUARDA OROLOGIO (29 volte),");
  EXPECT_EQ(solution.back(), "CHIEDI FIRMA, N.");
}

TEST(HintsTest, SuggerimentoChangesNothingInTheGame) {
  TestGame t;
  type_all(t, {"S", "B", "PRENDI GETTONE", "E"});
  const State before = t.game.state;
  t.type("SALVA");
  const std::string saved = t.files.load(Game::save_file_name).bytes;
  for (int n = 0; n < 4; ++n) {
    const testing::Typed typed = t.type("  Suggerimento ");
    EXPECT_FALSE(typed.turn);  // no turn, no minute: the prompt comes again
    EXPECT_NE(typed.screen.find("Suggerimento "), std::string::npos);
  }
  EXPECT_EQ(t.game.state, before);
  t.type("SALVA");
  EXPECT_EQ(t.files.load(Game::save_file_name).bytes, saved);
}

// The hints told are kept with the game in progress, and taken back from there by
// the first SUGGERIMENTO of a run that goes on with it; a new afternoon starts
// them afresh.
class HintKeeper : public GameKeeper {
 public:
  explicit HintKeeper(std::string kept) : kept_(std::move(kept)) {}
  void forget() override { kept_.clear(); }
  void keep_hints(std::string_view hints) override { kept.emplace_back(hints); }
  std::string kept_hints() override {
    ++asked;
    return kept_;
  }
  std::vector<std::string> kept;
  int asked = 0;

 private:
  std::string kept_;
};

TEST(HintsTest, TheHintsToldAreKeptWithTheGameInProgress) {
  HintProgress seen;
  seen.shown[index_of("firma")] = 2;
  StringInput in("   SUGGERIMENTO\nSUGGERIMENTO\nCRETINO\n   SUGGERIMENTO\n");
  StringOutput out;
  MemoryFiles files;
  PlainConsole console(in, out, files);
  HintKeeper keeper(seen.text());
  EXPECT_EQ(play(console, story_bindings(), builtin_data(), keeper), 0);
  EXPECT_EQ(keeper.asked, 2);  // at the first hint, and at the first of the new afternoon
  ASSERT_EQ(keeper.kept.size(), 3u);
  HintProgress after;
  ASSERT_TRUE(after.take_text(keeper.kept[1]));
  EXPECT_EQ(after.shown[index_of("firma")], 3);
  ASSERT_TRUE(after.take_text(keeper.kept[2]));
  EXPECT_EQ(after.shown[index_of("firma")], 1);
  EXPECT_NE(out.text.find("SUGGERIMENTO\n\nSuggerimento 3 di 3, la soluzione:\n"),
            std::string::npos);
}

TEST(HintsTest, AnAfternoonThatCannotBeWonIsToldSo) {
  struct Case {
    const char* section;
    void (*set)(Game&);
  };
  const std::vector<Case> cases = {
      {"!senza_tesserino",
       [](Game& g) {
         g.state.room = kStreet;
         g.location(kIdentityCard) = kHill;
       }},
      {"!senza_soldi", [](Game& g) { g.location(kMoney) = kNotInPlay; }},
      {"!troppe_firme", [](Game& g) { g.state.signatures = 13; }},
      // No such afternoon is played, but a restored game may hold one.
      {"!poche_firme",
       [](Game& g) {
         g.state.signatures = 11;
         g.state.self_signed = g.state.players_signed = g.state.nina_signed = 1;
         for (const int k : {kGirl, kChild, kPerpetualStudent, kOsvaldo, kOutOfTownStudent, kManual,
                             kMealTicket, kToken, kCoin}) {
           g.location(k) = kNotInPlay;
         }
         g.location(kDisk) = kCarried;
         g.state.timer_2 = 3400;
       }},
      {"!tardi", [](Game& g) { g.state.timer_1 = 60; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    TestGame t;
    c.set(t.game);
    HintProgress progress;
    const std::vector<std::string> reply = next_hint(t.game, progress);
    EXPECT_EQ(forecast(t.game).lost, c.section);
    const std::string opening = hint_text(c.section, 0).front().substr(0, 40);
    EXPECT_EQ(reply.front().substr(0, 40), opening);
    EXPECT_EQ(progress.text(), HintProgress{}.text());
  }
}

// A player who waits for Romolo at the gate, as he asked, is pointed to him
// first: the rest of the route can wait, he is right there.
TEST(HintsTest, RomoloWaitingBesideThePlayerComesFirst) {
  TestGame t;
  type_all(t, {"S", "B", "PRENDI GETTONE", "E", "A", "S", "TELEFONA", "N", "O", "O", "O", "S"});
  for (int waits = 0; waits < 10 && t.game.location(kRomolo) != -kStreet; ++waits) {
    type(t, "ASPETTA");
  }
  ASSERT_EQ(t.game.location(kRomolo), -kStreet);
  HintProgress progress;
  const std::vector<std::string> nudge = next_hint(t.game, progress);
  EXPECT_EQ(nudge.at(1), hint_text("romolo", 1).front());
  next_hint(t.game, progress);
  EXPECT_EQ(commands_in(next_hint(t.game, progress)),
            (std::vector<std::string>{"MOSTRA TESSERINO", "CHIEDI FIRMA", "N"}));
}

TEST(HintsTest, TheAfternoonIsToldInTheGamesTerms) {
  struct Case {
    int signatures;
    int timer_1;
    std::string signatures_line;
    std::string time_line;
  };
  const std::vector<Case> cases = {
      {0, 299, "Sulla petizione non c'è ancora nessuna firma.",
       "Sono le 2 e 31: al tramonto mancano 4 ore e 59 minuti."},
      {1, 61, "Sulla petizione c'è una firma su 12.",
       "Sono le 6 e 29: al tramonto manca un'ora e un minuto."},
      {7, 390, "Sulla petizione ci sono 7 firme su 12.",
       "È l'una in punto: al tramonto mancano 6 ore e 30 minuti."},
      {12, 1, "Sulla petizione ci sono 12 firme su 12.",
       "Sono le 7 e 29: al tramonto manca un minuto."},
      {11, 120, "Sulla petizione ci sono 11 firme su 12.",
       "Sono le 5 e 30: al tramonto mancano 2 ore."},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.game.state.signatures = c.signatures;
    t.game.state.timer_1 = c.timer_1;
    HintProgress progress;
    std::vector<std::string> reply = next_hint(t.game, progress);
    const auto blank = std::find(reply.begin(), reply.end(), "");
    ASSERT_LT(blank + 2, reply.end());
    EXPECT_EQ(blank[1], c.signatures_line);
    EXPECT_EQ(blank[2], c.time_line);
  }
}

TEST(HintsTest, ProgressIsKeptAsTextAndOnlyATextThatFitsIsTaken) {
  HintProgress progress;
  const std::string fresh = progress.text();
  EXPECT_EQ(fresh, std::string(puzzles().size(), '0'));
  std::string seen = fresh;
  seen[1] = '3';
  seen[2] = '1';
  EXPECT_TRUE(progress.take_text(seen));
  EXPECT_EQ(progress.text(), seen);
  for (const std::string& bad : {std::string(), fresh + "0", std::string(fresh.size(), '4'),
                                 std::string(fresh.size() - 1, '0') + "x"}) {
    EXPECT_FALSE(progress.take_text(bad)) << bad;
    EXPECT_EQ(progress.text(), seen);
  }
}

}  // namespace
}  // namespace cunicolaria
