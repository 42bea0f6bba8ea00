// SUGGERIMENTO's puzzles against the game itself: their texts, their conditions,
// and their solutions typed into real games, up to a whole afternoon won by
// following nothing but the hints.
#include "story/hints.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/plain_console.h"
#include "console/utf8.h"
#include "data/builtin_data.h"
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

void type(TestGame& t, const std::string& command) {
  t.play(command + "\n" + kSpaces, [&] {
    t.game.read_and_run_command();
    t.game.turn_start();
  });
}

void type_all(TestGame& t, const std::vector<std::string>& commands) {
  for (const std::string& command : commands) {
    if (t.ended) return;
    type(t, command);
  }
}

// The commands that a solution's lines ask for, read as the player reads them.
std::vector<std::string> commands_in(const std::vector<std::string>& lines) {
  std::string text;
  bool inside = false;
  for (const std::string& line : lines) {
    if (!inside && line.starts_with(kCommandsIntro)) {
      inside = true;
      text = line.substr(kCommandsIntro.size());
    } else if (inside) {
      text += ' ' + line;
    }
    if (inside && text.ends_with('.')) break;
  }
  std::vector<std::string> commands;
  if (!text.ends_with('.')) return commands;
  text.pop_back();
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(", ", start);
    commands.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  return commands;
}

std::size_t index_of(std::string_view id) {
  const auto all = puzzles();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].id == id) return i;
  }
  ADD_FAILURE() << "no puzzle " << id;
  return 0;
}

TEST(HintsTest, EveryPuzzleHasThreeLevelsOfTextWithinTheScreen) {
  for (const Puzzle& p : puzzles()) {
    for (int level = 1; level <= kHintLevels; ++level) {
      SCOPED_TRACE(std::string(p.id) + " level " + std::to_string(level));
      const std::vector<std::string> lines = hint_text(p.id, level);
      EXPECT_FALSE(lines.empty());
      for (const std::string& line : lines) EXPECT_LE(utf8::length(line), 79u) << line;
    }
  }
  for (const char* lost : {"!senza_tesserino", "!senza_soldi", "!troppe_firme"}) {
    EXPECT_FALSE(hint_text(lost, 0).empty()) << lost;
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

TEST(HintsTest, NoPuzzleIsSolvedAtTheStartButTheGateThatIsNotInTheWay) {
  TestGame t;
  for (const Puzzle& p : puzzles()) {
    SCOPED_TRACE(p.id);
    if (std::string_view(p.id) == "cancello") {
      EXPECT_TRUE(p.solved(t.game));
      EXPECT_FALSE(p.worth_hinting(t.game));
    } else {
      EXPECT_FALSE(p.solved(t.game));
    }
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
      {"sacchetto", {"S", "O", "S", "LASCIA TESSERINO"}},  // from outside the gate
      {"libro", {}},
      {"osvaldo", {"B", "N", "N", "PRENDI LIBRO"}},
      {"fuorisede",
       {"S", "E", "E", "N", "N", "B", "N", "APRI SACCHETTO"}},  // the disk on the floor
      {"buono", {}},
      {"buono", {"S", "O", "LASCIA SOLDI"}},  // the money left at the entrance
      {"fuoricorso", {"B", "E", "N", "PRENDI BUONO"}},
      {"nina", {}},
      {"bambina", {}},
      {"bambina", {"S", "E", "S", "BACIA BAMBINA"}},  // she ran to the classroom below
      {"ragazza", {}},
      {"tesserino", {"A", "BACIA RAGAZZA"}},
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
    type_all(t, commands);
    EXPECT_FALSE(t.ended);
    EXPECT_TRUE(p.solved(t.game));
  }
}

// A new afternoon played by asking for hints and typing only what their
// solutions say, until the dean's victory.
TEST(HintsTest, FollowingOnlyTheSolutionsWinsTheGame) {
  TestGame t;
  HintProgress progress;
  std::set<std::string> solved;
  for (int hints = 0; hints < 200 && !t.ended; ++hints) {
    std::vector<std::string> reply = next_hint(t.game, progress);
    ASSERT_FALSE(reply.empty());
    if (!reply.front().ends_with("la soluzione:")) continue;
    const std::vector<std::string> commands = commands_in(reply);
    ASSERT_FALSE(commands.empty()) << reply.front();
    std::string hinted;
    for (const Puzzle& p : puzzles()) {
      if (!p.solved(t.game) && p.worth_hinting(t.game) && hinted.empty()) hinted = p.id;
    }
    type_all(t, commands);
    if (!t.ended) {
      EXPECT_TRUE(puzzles()[index_of(hinted)].solved(t.game)) << hinted;
      solved.insert(hinted);
    }
  }
  ASSERT_TRUE(t.ended);
  EXPECT_EQ(*t.ended, GameEnd::Kind::stop);
  EXPECT_EQ(t.game.state.signatures, 12);
  EXPECT_GT(t.game.state.timer_1, 0);
  for (const Puzzle& p : puzzles()) {
    if (std::string_view(p.id) != "preside") {
      EXPECT_TRUE(solved.contains(p.id)) << p.id;
    }
  }
}

TEST(HintsTest, LevelsComeInTurnThenTheNextPuzzleThenTheSolutionAgain) {
  TestGame t;
  HintProgress progress;
  EXPECT_EQ(next_hint(t.game, progress).front(), "Suggerimento 1 di 3:");
  EXPECT_EQ(next_hint(t.game, progress).front(), "Suggerimento 2 di 3:");
  const std::vector<std::string> solution = next_hint(t.game, progress);
  EXPECT_EQ(solution.front(), "Suggerimento 3 di 3, la soluzione:");
  EXPECT_EQ(commands_in(solution), std::vector<std::string>{"FIRMA PETIZIONE"});
  // Not followed: the next puzzle comes all the same, from its first level.
  const std::vector<std::string> next = next_hint(t.game, progress);
  EXPECT_EQ(next.front(), "Suggerimento 1 di 3:");
  EXPECT_EQ(next.at(1), hint_text("gettone", 1).front());
  EXPECT_EQ(progress.shown[index_of("firma")], 3);
  EXPECT_EQ(progress.shown[index_of("gettone")], 1);

  // Every level of everything open seen: the first solution again.
  TestGame twelve;
  twelve.game.state.signatures = 12;
  twelve.game.state.self_signed = twelve.game.state.players_signed = twelve.game.state.nina_signed =
      1;
  for (const int k : {kGirl, kChild, kPerpetualStudent, kOsvaldo, kOutOfTownStudent, kManual,
                      kMealTicket, kToken, kCoin}) {
    twelve.game.location(k) = kNotInPlay;
  }
  twelve.game.location(kDisk) = kCarried;
  twelve.game.state.timer_2 = 3400;
  HintProgress all;
  for (int level = 1; level <= 3; ++level) next_hint(twelve.game, all);
  const std::vector<std::string> again = next_hint(twelve.game, all);
  EXPECT_EQ(again.front(), "Non ho altri suggerimenti: ti ripeto la soluzione.");
  EXPECT_EQ(commands_in(again), (std::vector<std::string>{"E", "A", "MOSTRA PETIZIONE"}));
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
  seen.shown[index_of("firma")] = 3;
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
  EXPECT_EQ(after.shown[index_of("gettone")], 2);
  ASSERT_TRUE(after.take_text(keeper.kept[2]));
  EXPECT_EQ(after.shown[index_of("firma")], 1);
  EXPECT_EQ(after.shown[index_of("gettone")], 0);
  const std::string first =
      "SUGGERIMENTO\n\nSuggerimento 1 di 3:\n" + hint_text("gettone", 1).front();
  EXPECT_NE(out.text.find(first), std::string::npos);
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
      {"",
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    TestGame t;
    c.set(t.game);
    HintProgress progress;
    const std::vector<std::string> reply = next_hint(t.game, progress);
    const std::vector<std::string> expected =
        *c.section ? hint_text(c.section, 0)
                   : std::vector<std::string>{
                         "Non ho suggerimenti da darti: non vedo niente che ti resti da fare."};
    ASSERT_GE(reply.size(), expected.size());
    EXPECT_EQ(
        std::vector<std::string>(reply.begin(), reply.begin() + static_cast<long>(expected.size())),
        expected);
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
  EXPECT_EQ(commands_in(next_hint(t.game, progress)), std::vector<std::string>{"CHIEDI FIRMA"});
  // Told in full, he leaves the route its usual order: signing oneself comes first.
  EXPECT_EQ(next_hint(t.game, progress).at(1), hint_text("firma", 1).front());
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
      {1, 61, "Sulla petizione c'è una firma su dodici.",
       "Sono le 6 e 29: al tramonto manca un'ora e un minuto."},
      {7, 390, "Sulla petizione ci sono 7 firme su dodici.",
       "È l'una in punto: al tramonto mancano 6 ore e 30 minuti."},
      {12, 1, "Sulla petizione ci sono 12 firme su dodici.",
       "Sono le 7 e 29: al tramonto manca un minuto."},
      {11, 120, "Sulla petizione ci sono 11 firme su dodici.",
       "Sono le 5 e 30: al tramonto mancano 2 ore."},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.game.state.signatures = c.signatures;
    t.game.state.timer_1 = c.timer_1;
    HintProgress progress;
    const std::vector<std::string> reply = next_hint(t.game, progress);
    ASSERT_GE(reply.size(), 3u);
    EXPECT_EQ(reply[reply.size() - 3], "");
    EXPECT_EQ(reply[reply.size() - 2], c.signatures_line);
    EXPECT_EQ(reply.back(), c.time_line);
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
