// The game in progress kept at every turn start: a game continued from what the
// console was handed goes on exactly as the original, and a snapshot that does
// not fit is refused before it touches anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/plain_console.h"
#include "data/builtin_data.h"
#include "engine/session.h"
#include "story/story.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

// A plain console that remembers every snapshot and where the screen stood then.
class KeepingConsole : public PlainConsole {
 public:
  KeepingConsole(Input& in, StringOutput& out, FileStore& files)
      : PlainConsole(in, out, files), out_(out) {}
  void turn_started(std::string_view snapshot) override {
    snapshots.emplace_back(snapshot);
    offsets.push_back(out_.text.size());
  }
  bool keeps_snapshots() const override { return true; }
  void snapshot_refused(std::string_view reason) override { refusals.emplace_back(reason); }
  // Where on the screen each RIPRENDI that took the file stood.
  void game_restored() override { restorations.push_back(out_.text.size()); }

  std::vector<std::string> snapshots;
  std::vector<std::size_t> offsets;
  std::vector<std::string> refusals;
  std::vector<std::size_t> restorations;

 private:
  StringOutput& out_;
};

struct Played {
  std::string screen;
  std::vector<std::string> snapshots;
  std::vector<std::size_t> offsets;
  std::vector<std::string> refusals;
  std::vector<std::size_t> restorations;
  int status = 0;
};

Played play_keys(const std::string& keys, std::string_view snapshot = {}) {
  StringInput in(keys);
  StringOutput out;
  MemoryFiles files;
  KeepingConsole console(in, out, files);
  Played run;
  run.status = play(console, story_bindings(), builtin_data(), snapshot);
  run.screen = out.text;
  run.snapshots = console.snapshots;
  run.offsets = console.offsets;
  run.refusals = console.refusals;
  run.restorations = console.restorations;
  return run;
}

const std::string kIntroduction = "   ";
// A walk that moves objects, sets the gate's flag and looks at the watch.
const std::vector<std::string> kBefore = {"S", "E", "LASCIA MONETA", "N", "GUARDA OROLOGIO"};
const std::vector<std::string> kAfter = {"INVENTARIO", "GUARDA OROLOGIO", "S", "PRENDI MONETA"};

std::string lines(const std::vector<std::string>& commands) {
  std::string text;
  for (const std::string& c : commands) text += c + "\n";
  return text;
}

TEST(SessionSnapshot, AGameContinuedFromATurnStartGoesOnAsTheOriginal) {
  const Played original = play_keys(kIntroduction + lines(kBefore) + lines(kAfter));
  // One turn start per command, and one more at the first prompt.
  const std::size_t at = kBefore.size();
  ASSERT_EQ(original.snapshots.size(), 1 + kBefore.size() + kAfter.size());
  const std::string& kept = original.snapshots[at];
  EXPECT_EQ(kept.rfind("1 43 ", 0), 0u) << kept;

  const Played resumed = play_keys(lines(kAfter), kept);
  EXPECT_TRUE(resumed.refusals.empty());
  ASSERT_FALSE(resumed.snapshots.empty());
  EXPECT_EQ(resumed.snapshots.front(), kept);
  EXPECT_EQ(resumed.snapshots,
            std::vector<std::string>(original.snapshots.begin() + static_cast<std::ptrdiff_t>(at),
                                     original.snapshots.end()));
  // From that turn start on, the screen is the same, the watch's minutes included.
  const std::string rest = original.screen.substr(original.offsets[at]);
  EXPECT_EQ(resumed.screen.substr(resumed.offsets.front()), rest);
  EXPECT_NE(rest.find("Sono le"), std::string::npos) << rest;
  // No title and no introduction before it.
  EXPECT_EQ(resumed.screen.find("CUNICOLARIA"), std::string::npos) << resumed.screen;
}

TEST(SessionSnapshot, EveryValueAGameCanHoldComesBack) {
  Played original = play_keys(kIntroduction + "S\n");
  std::string kept = original.snapshots.back();
  // The gate's flag and the red-haired girl's next reply, which no saved game keeps,
  // and a count that a restored game can leave below zero.
  std::vector<std::string> numbers;
  for (std::size_t start = 0; start <= kept.size();) {
    const std::size_t end = std::min(kept.find(' ', start), kept.size());
    numbers.push_back(kept.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(numbers.size(), 2u + 43u + 16u + 7u);
  numbers[2 + 43 + 16 + 2] = "1";  // card_shown
  numbers[2 + 43 + 16 + 3] = "1";  // smile_toggle
  numbers[2 + 43 + 2] = "-150";    // timer_2, run down from a restored -99
  std::string changed;
  for (const std::string& n : numbers) changed += (changed.empty() ? "" : " ") + n;
  const Played resumed = play_keys("", changed);
  ASSERT_TRUE(resumed.refusals.empty());
  EXPECT_EQ(resumed.snapshots.front(), changed);
}

TEST(SessionSnapshot, AnUnfitSnapshotIsRefusedAndANewGameStarts) {
  const std::string good = play_keys(kIntroduction).snapshots.back();
  const std::size_t room_at = [&] {
    std::size_t pos = 0;
    for (int blanks = 0; blanks < 2 + 43; ++blanks) pos = good.find(' ', pos) + 1;
    return pos;
  }();
  auto with_room = [&](const std::string& room) {
    const std::size_t end = good.find(' ', room_at);
    return good.substr(0, room_at) + room + good.substr(end);
  };
  const struct {
    const char* what;
    std::string snapshot;
  } cases[] = {
      {"not numbers", "partita"},
      {"another format", "2" + good.substr(1)},
      {"another object count", good.substr(0, 2) + "44" + good.substr(4)},
      {"one number short", good.substr(0, good.rfind(' '))},
      {"one number more", good + " 0"},
      {"a double blank", good.substr(0, 2) + " " + good.substr(2)},
      {"a trailing blank", good + " "},
      {"a room outside the map", with_room("43")},
      {"room zero", with_room("0")},
      {"a huge number", with_room("99999999999999999999")},
      {"a location outside the encoding", "1 43 77" + good.substr(good.find(' ', 5))},
      {"an object index outside the table", good.substr(0, good.rfind(' ')) + " 44"},
      {"a flag of 2",
       [&] {
         const std::string& s = good;
         // smile_toggle is the fourth value from the end
         std::size_t pos = s.size();
         for (int i = 0; i < 4; ++i) pos = s.rfind(' ', pos - 1);
         return s.substr(0, pos + 1) + "2" + s.substr(s.find(' ', pos + 1));
       }()},
  };
  for (const auto& c : cases) {
    const Played run = play_keys(kIntroduction, c.snapshot);
    ASSERT_EQ(run.refusals.size(), 1u) << c.what;
    EXPECT_FALSE(run.refusals.front().empty()) << c.what;
    EXPECT_NE(run.screen.find("CUNICOLARIA vers. 2.0"), std::string::npos) << c.what;
    EXPECT_EQ(run.snapshots.back(), good) << c.what;
  }
}

TEST(SessionSnapshot, AnEndingLeavesNoGameToContinue) {
  const Played quit = play_keys(kIntroduction + "BASTA\ns\n");
  ASSERT_FALSE(quit.snapshots.empty());
  EXPECT_EQ(quit.snapshots.back(), "");
  // The end of input is no ending: the last turn start is kept.
  const Played closed = play_keys(kIntroduction + "S\n");
  EXPECT_NE(closed.snapshots.back(), "");
  // Once an ending has begun, a game left at its first key wait (after the punch
  // in the bar) is over already: nothing is kept to take it back. Talking to the
  // cashier, in the same place, ends nothing.
  const std::string to_the_bar = kIntroduction + "B\nO\nN\nA\nE\nE\n";
  for (const std::string& ending :
       {to_the_bar + "BACIA CASSIERA\n", to_the_bar + "PARLA CASSIERA\n"}) {
    const Played left = play_keys(ending);
    ASSERT_FALSE(left.snapshots.empty());
    EXPECT_EQ(left.snapshots.back() == "", ending.find("BACIA") != std::string::npos) << ending;
  }
}

// The page says "Partita ripresa." on the game's word alone: the console hears of
// every RIPRENDI that takes the file, and of no other.
TEST(SessionSnapshot, TheConsoleHearsOfEveryRestoreThatTakesTheFile) {
  const Played run = play_keys(kIntroduction + "RIPRENDI\nSALVA\nS\nRIPRENDI\n");
  ASSERT_EQ(run.restorations.size(), 1u) << run.screen;
  EXPECT_NE(run.screen.find("Non posso riprendere la partita:"), std::string::npos);
  EXPECT_LT(run.screen.find("Non posso riprendere la partita:"), run.restorations[0]);
  EXPECT_GT(run.restorations[0], run.screen.rfind("RIPRENDI"));
}

}  // namespace
}  // namespace cunicolaria
