// The history of the afternoon and its keeper: the calls a keeper hears through a
// session, a game continued from a kept history that goes on as the original, and
// a kept history that does not fit refused before it touches anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/plain_console.h"
#include "data/builtin_data.h"
#include "engine/session.h"
#include "story/story.h"
#include "tests/support/memory_files.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

// A keeper, and a page beside the game, that writes down every call, what the
// history held, and where the screen stood.
class RecordingKeeper : public GameKeeper, public Onlooker {
 public:
  RecordingKeeper(const StringOutput& out, std::string kept) : out_(out), kept_(std::move(kept)) {}

  std::string kept_history() override {
    calls.push_back("kept?");
    return kept_;
  }
  void keep(const History& history, int object_count) override {
    calls.push_back("keep " + std::to_string(history.size()));
    texts.push_back(history_text(history, object_count));
    offsets.push_back(out_.text.size());
  }
  void forget() override { calls.push_back("forget"); }
  void saved_game_restored() override {
    calls.push_back("restored");
    restorations.push_back(out_.text.size());
  }
  void refused(std::string_view reason) override {
    calls.push_back("refused " + std::string(reason));
  }

  std::vector<std::string> calls;
  std::vector<std::string> texts;  // the history at each keep
  std::vector<std::size_t> offsets;
  std::vector<std::size_t> restorations;

 private:
  const StringOutput& out_;
  std::string kept_;
};

struct Played {
  std::string screen;
  std::vector<std::string> calls;
  std::vector<std::string> texts;
  std::vector<std::size_t> offsets;
  std::vector<std::size_t> restorations;
  int status = 0;
};

Played play_keys(const std::string& keys, const std::string& kept = {}) {
  StringInput in(keys);
  StringOutput out;
  MemoryFiles files;
  PlainConsole console(in, out, files);
  RecordingKeeper keeper(out, kept);
  Played run;
  run.status = play(console, story_bindings(), builtin_data(), keeper, keeper);
  run.screen = out.text;
  run.calls = keeper.calls;
  run.texts = keeper.texts;
  run.offsets = keeper.offsets;
  run.restorations = keeper.restorations;
  return run;
}

const std::string kIntroduction = "   ";
const std::string kToTheBar = kIntroduction + "B\nO\nN\nA\nE\nE\n";
// A walk that moves objects, sets the gate's flag and looks at the watch.
const std::vector<std::string> kBefore = {"S", "E", "LASCIA MONETA", "N", "GUARDA OROLOGIO"};
const std::vector<std::string> kAfter = {"INVENTARIO", "GUARDA OROLOGIO", "S", "PRENDI MONETA"};

std::string lines(const std::vector<std::string>& commands) {
  std::string text;
  for (const std::string& c : commands) text += c + "\n";
  return text;
}

std::vector<std::string> keeps(int from, int to) {
  std::vector<std::string> calls;
  for (int n = from; n <= to; ++n) calls.push_back("keep " + std::to_string(n));
  return calls;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(HistoryKeeper, HearsEveryChangeOfTheGameInProgress) {
  using Calls = std::vector<std::string>;
  const struct {
    const char* what;
    std::string keys;
    std::string kept;
    Calls calls;
  } cases[] = {
      {"a new game, two turns, the end of input", kIntroduction + "S\nN\n", "",
       Calls{"kept?"} + keeps(1, 3)},
      {"ANNULLA, and at the first turn start nothing earlier",
       kIntroduction + "S\nANNULLA\nANNULLA\n", "", Calls{"kept?"} + keeps(1, 2) + Calls{"keep 1"}},
      {"an edition word alone adds no turn start; in a longer line it is a turn",
       kIntroduction + "annulla\nANNULLA LIBRO\n", "", Calls{"kept?", "keep 1", "keep 2"}},
      {"BASTA", kIntroduction + "BASTA\ns\n", "", Calls{"kept?", "keep 1", "forget"}},
      {"a failure, taken back at the play-again question",
       kToTheBar + "BACIA CASSIERA\n   ANNULLA\nN\n", "",
       Calls{"kept?"} + keeps(1, 7) + Calls{"forget", "keep 7", "keep 8"}},
      {"a failure, and a new game", kToTheBar + "BACIA CASSIERA\n   S\n   ", "",
       Calls{"kept?"} + keeps(1, 7) + Calls{"forget", "forget", "keep 1"}},
      {"the insult: the old afternoon stays for the new one's first prompt",
       kIntroduction + "S\nCRETINO!\n   N\n", "",
       Calls{"kept?"} + keeps(1, 2) + Calls{"forget", "keep 3", "keep 2"}},
      {"the insult taken back at the new afternoon's first prompt",
       kIntroduction + "S\nCRETINO!\n   ANNULLA\nANNULLA\n", "",
       Calls{"kept?"} + keeps(1, 2) + Calls{"forget", "keep 3", "keep 2", "keep 1"}},
      {"a kept history that does not fit", kIntroduction, "2 43 x",
       Calls{"kept?", "refused i dati sono illeggibili", "keep 1"}},
      {"RIPRENDI that takes the file", kIntroduction + "SALVA\nRIPRENDI\n", "",
       Calls{"kept?"} + keeps(1, 2) + Calls{"restored", "keep 3"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(play_keys(c.keys, c.kept).calls, c.calls) << c.what;
  }
}

TEST(HistoryKeeper, AGameContinuedFromAKeptHistoryGoesOnAsTheOriginal) {
  const Played original = play_keys(kIntroduction + lines(kBefore) + lines(kAfter));
  const std::size_t at = kBefore.size();  // the history after the walk before
  const std::string& kept = original.texts[at];
  EXPECT_EQ(kept.rfind("2 43 6 0\n", 0), 0u) << kept;

  const Played resumed = play_keys(lines(kAfter), kept);
  EXPECT_EQ(resumed.calls.front(), "kept?");
  ASSERT_EQ(resumed.texts.size(), kAfter.size());
  EXPECT_EQ(resumed.texts.back(), original.texts.back());
  // The turn start shown again, then the same screen, the watch's minutes included.
  const std::string rest = original.screen.substr(original.offsets[at]);
  const std::string loaded = "\nUn attimo di pazienza...\n\n";
  EXPECT_EQ(resumed.screen.find(loaded + "\nSei "), 1u) << resumed.screen;
  EXPECT_EQ(resumed.screen.substr(resumed.screen.find("Cosa devo fare")), rest);
  EXPECT_NE(rest.find("Sono le"), std::string::npos) << rest;
  EXPECT_EQ(resumed.screen.find("CUNICOLARIA"), std::string::npos) << resumed.screen;

  // Every step of it can still be taken back, down to the first turn start.
  std::string back;
  for (std::size_t i = 0; i < at + 1; ++i) back += "ANNULLA\n";
  const Played undone = play_keys(back, kept);
  EXPECT_EQ(undone.texts.back(), original.texts.front());
  EXPECT_NE(undone.screen.find("Non c'è nulla da annullare"), std::string::npos);
}

TEST(HistoryKeeper, EveryValueAGameCanHoldComesBack) {
  const Played original = play_keys(kIntroduction + "S\n");
  std::string kept = original.texts.back();
  // The gate's flag and the red-haired girl's next reply, which no saved game keeps,
  // and a count that a restored game can leave below zero, in the latest turn start.
  const std::size_t last = kept.rfind('\n', kept.size() - 2) + 1;
  std::vector<std::string> numbers;
  for (std::size_t start = last; start < kept.size();) {
    const std::size_t end = kept.find_first_of(" \n", start);
    numbers.push_back(kept.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(numbers.size(), 43u + 16u + 7u);
  numbers[43 + 16 + 2] = "1";  // card_shown
  numbers[43 + 16 + 3] = "1";  // smile_toggle
  numbers[43 + 2] = "-150";    // timer_2, run down from a restored -99
  std::string changed = kept.substr(0, last);
  for (std::size_t i = 0; i < numbers.size(); ++i) changed += (i ? " " : "") + numbers[i];
  changed += "\n";
  const Played resumed = play_keys("ANNULLA\n", changed);
  ASSERT_EQ(resumed.texts.size(), 1u);
  EXPECT_EQ(resumed.texts.front(), original.texts.front());
  // Read back and written again, the history is the same text.
  testing::GameHarness harness;
  const KeptHistory read = read_history(changed, harness.game.tables);
  ASSERT_EQ(read.refused, "");
  EXPECT_EQ(history_text(read.history, 43), changed);
}

TEST(HistoryKeeper, AnUnfitHistoryIsRefusedAndANewGameStarts) {
  const std::string good = play_keys(kIntroduction + "S\n").texts.back();  // two turn starts
  const std::size_t second = good.rfind('\n', good.size() - 2) + 1;
  const std::string first_line = good.substr(0, good.find('\n') + 1);
  const std::string one_turn = good.substr(first_line.size(), second - first_line.size());
  auto with_head = [&](const std::string& head) {
    return head + "\n" + good.substr(first_line.size());
  };
  const struct {
    const char* what;
    std::string kept;
  } cases[] = {
      {"not numbers", "partita"},
      {"another format", with_head("3 43 2 0")},
      {"another object count", with_head("2 44 2 0")},
      {"no turn start", "2 43 0 0\n"},
      {"one turn start short", with_head("2 43 3 0")},
      {"one turn start more", with_head("2 43 1 0")},
      {"an afternoon begun in the middle", with_head("2 43 2 1") + one_turn},
      {"a number short", good.substr(0, good.rfind(' ')) + "\n"},
      {"a number more", good.substr(0, good.size() - 1) + " 0\n"},
      {"a double blank",
       first_line + one_turn.substr(0, 2) + " " + good.substr(first_line.size() + 2)},
      {"no last line end", good.substr(0, good.size() - 1)},
      {"a room outside the map", first_line + one_turn +
                                     [&] {
                                       std::string t = good.substr(second);
                                       std::size_t pos = 0;
                                       for (int blanks = 0; blanks < 43; ++blanks)
                                         pos = t.find(' ', pos) + 1;
                                       return t.substr(0, pos) + "43" + t.substr(t.find(' ', pos));
                                     }()},
      {"a huge number", first_line + "99999999999999999999" + good.substr(first_line.size() + 1)},
      {"a location outside the encoding", first_line + "77" + good.substr(first_line.size() + 1)},
      {"an object index outside the table", good.substr(0, good.rfind(' ')) + " 44\n"},
  };
  for (const auto& c : cases) {
    const Played run = play_keys(kIntroduction, c.kept);
    ASSERT_GE(run.calls.size(), 2u) << c.what;
    EXPECT_EQ(run.calls[1].rfind("refused ", 0), 0u) << c.what << ": " << run.calls[1];
    EXPECT_NE(run.screen.find("CUNICOLARIA vers. 2.0"), std::string::npos) << c.what;
    EXPECT_EQ(run.texts.back(), play_keys(kIntroduction).texts.back()) << c.what;
  }
}

// The browser kept a single game, before its turn start, until it kept the
// history: such a game goes on with a whole turn start, as it did.
TEST(HistoryKeeper, AGameKeptBeforeTheHistoryGoesOn) {
  const Played original = play_keys(kIntroduction + "S\n");
  const std::string& one = original.texts.front();
  const std::string turn = one.substr(one.find('\n') + 1, one.size() - one.find('\n') - 2);
  const Played resumed = play_keys("S\n", "1 43 " + turn);
  EXPECT_EQ(resumed.calls, (std::vector<std::string>{"kept?", "keep 1", "keep 2"}));
  EXPECT_NE(resumed.screen.find("...\n\n\nSei su un bello spiazzo"), std::string::npos)
      << resumed.screen;
  // The kept game's turn start was shown with its clock: one minute gone.
  EXPECT_NE(resumed.texts.front(), one);
}

// The page says "Partita ripresa." on the game's word alone: the keeper hears of
// every RIPRENDI that takes the file, and of no other.
TEST(HistoryKeeper, HearsOfEveryRestoreThatTakesTheFile) {
  const Played run = play_keys(kIntroduction + "RIPRENDI\nSALVA\nS\nRIPRENDI\n");
  ASSERT_EQ(run.restorations.size(), 1u) << run.screen;
  EXPECT_NE(run.screen.find("Non posso riprendere la partita:"), std::string::npos);
  EXPECT_LT(run.screen.find("Non posso riprendere la partita:"), run.restorations[0]);
  EXPECT_GT(run.restorations[0], run.screen.rfind("RIPRENDI"));
}

// An afternoon stretched for ever at the watch: the oldest turn starts go, a tenth
// at a time, and an afternoon begun by the insult keeps its place among them.
TEST(History, KeepsAtMostItsBoundOfTurnStarts) {
  History history;
  TurnStart turn;
  for (std::size_t n = 0; n < History::kMostTurnStarts; ++n) {
    turn.state.timer_1 = static_cast<int>(n);
    history.record(turn);
  }
  history.start_over();
  turn.state.timer_1 = -1;  // the new afternoon's first turn start
  history.record(turn);
  ASSERT_EQ(history.size(), History::kMostTurnStarts - History::kMostTurnStarts / 10 + 1);
  // The oldest went before the newest came: no growth past the bound, which would
  // copy the whole history and hold both copies at once.
  EXPECT_LE(history.turns().capacity(), History::kMostTurnStarts);
  EXPECT_EQ(history.turns().front().state.timer_1, static_cast<int>(History::kMostTurnStarts / 10));
  EXPECT_EQ(history.afternoon_start(), history.size() - 1);
  ASSERT_TRUE(history.go_back());  // back into the old afternoon
  EXPECT_EQ(history.latest().state.timer_1, static_cast<int>(History::kMostTurnStarts) - 1);
  EXPECT_EQ(history.afternoon_start(), 0u);
}

// ANNULLA at the oldest turn start the history holds: at the afternoon's start
// nothing is earlier; past the bound, where the oldest went, it can go no
// further back, also in a kept history that lost them so, whose text says it.
TEST(History, AnnullaAtItsOldestTurnStartSaysWhyItStops) {
  const std::string nothing_earlier =
      "Non c'è nulla da annullare: il pomeriggio è appena cominciato.";
  const std::string no_further =
      "Non posso tornare più indietro: le mosse più vecchie non sono conservate.";

  std::string keys = kIntroduction;
  for (std::size_t n = 0; n < History::kMostTurnStarts + 5; ++n) keys += "GUARDA OROLOGIO\n";
  for (std::size_t n = 0; n < History::kMostTurnStarts; ++n) keys += "ANNULLA\n";
  StringInput in(keys);
  StringOutput out;
  MemoryFiles files;
  PlainConsole console(in, out, files);
  play(console, story_bindings(), builtin_data());
  EXPECT_NE(out.text.find(no_further), std::string::npos);
  EXPECT_EQ(out.text.find(nothing_earlier), std::string::npos);

  const std::string whole = play_keys(kIntroduction + "S\n").texts.back();  // two turn starts
  const std::size_t head_end = whole.find('\n');
  const std::string marked = whole.substr(0, head_end) + " 1" + whole.substr(head_end);
  const struct {
    const char* what;
    std::string kept;
    const std::string& said;
    const char* kept_after;  // the first line of the history kept after going back
  } cases[] = {
      {"a whole afternoon", whole, nothing_earlier, "2 43 1 0"},
      {"an afternoon that lost its oldest turn starts", marked, no_further, "2 43 1 0 1"},
  };
  for (const auto& c : cases) {
    const Played run = play_keys("ANNULLA\nANNULLA\n", c.kept);
    EXPECT_NE(run.screen.find("Torni indietro di una mossa."), std::string::npos) << c.what;
    EXPECT_NE(run.screen.find(c.said), std::string::npos) << c.what << ": " << run.screen;
    ASSERT_FALSE(run.texts.empty()) << c.what;
    EXPECT_EQ(run.texts.back().substr(0, run.texts.back().find('\n')), c.kept_after) << c.what;
  }
}

// The terminal's file of the game in progress: the history, then the map and the
// hints on lines of their own; a file kept before them, the history alone, reads
// as a game with neither.
TEST(KeptGame, TheHistoryMapAndHintsComeBackApart) {
  const std::string history = "2 43 1 0\n1 2 3\n";
  const struct {
    const char* what = nullptr;
    KeptGame game;
  } cases[] = {
      {"all three", {history, "1 0101", "3100"}},
      {"no hints told", {history, "1 0101", ""}},
      {"a history alone", {history, "", ""}},
      {"hints but no map", {history, "", "0020"}},
  };
  for (const auto& c : cases) {
    const KeptGame read = kept_game_from_text(kept_game_text(c.game));
    EXPECT_EQ(read.history, c.game.history) << c.what;
    EXPECT_EQ(read.map, c.game.map) << c.what;
    EXPECT_EQ(read.hints, c.game.hints) << c.what;
  }
  EXPECT_EQ(kept_game_text({history, "", ""}), history);
  // Lines that are neither stay with the history, for its own check to refuse.
  EXPECT_EQ(kept_game_from_text(history + "altro 1\n").history, history + "altro 1\n");
  EXPECT_EQ(kept_game_from_text(history + "mappa \n").history, history + "mappa \n");
}

}  // namespace
}  // namespace cunicolaria
