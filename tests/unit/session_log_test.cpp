#include "console/session_log.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "console/disk_files.h"
#include "console/plain_console.h"
#include "data/builtin_data.h"
#include "engine/session.h"
#include "story/story.h"
#include "tests/support/memory_files.h"

namespace cunicolaria {
namespace {

// A keyboard that hands out what the test queued, as a terminal would: lines,
// single keys, and keys already pending when the game polls.
class QueuedConsole : public Console {
 public:
  void write(std::string_view) override {}
  void move_to_column(int, int) override {}
  void clear_screen() override {}
  std::optional<std::string> read_line(std::size_t) override { return next(lines); }
  std::optional<std::string> read_key() override { return next(keys); }
  std::optional<std::string> poll_key() override { return next(pending); }
  void pause(int) override {}
  FileStore& files() override { return files_; }

  std::deque<std::string> lines, keys, pending;

 private:
  static std::optional<std::string> next(std::deque<std::string>& queue) {
    if (queue.empty()) return std::nullopt;
    std::string front = queue.front();
    queue.pop_front();
    return front;
  }
  MemoryFiles files_;
};

// A log that tells apart what was written from what was flushed, and can fail.
class WatchedLog : public PlainConsole::Output {
 public:
  bool write(std::string_view bytes) override {
    if (broken) return false;
    written.append(bytes);
    return true;
  }
  bool flush() override {
    flushed = written;
    return !broken;
  }
  std::string written, flushed;
  bool broken = false;
};

TEST(SessionLogTest, EachReadIsLoggedAndFlushedInPlainInputForm) {
  QueuedConsole console;
  console.keys = {"x", "\r", " ", "é", " "};
  console.lines = {"PRENDI LIBRO", "", "sì"};
  WatchedLog log;
  SessionLog logged(console, log);

  struct Read {
    bool line;
    std::string got, log_after;
  };
  const std::vector<Read> reads = {
      {false, "x", "x"},
      {false, "\r", "x\r"},
      {false, " ", "x\r "},
      {true, "PRENDI LIBRO", "x\r PRENDI LIBRO\n"},
      {false, "é", "x\r PRENDI LIBRO\né"},
      {false, " ", "x\r PRENDI LIBRO\né "},
      {true, "", "x\r PRENDI LIBRO\né \n"},
      {true, "sì", "x\r PRENDI LIBRO\né \nsì\n"},
  };
  for (const Read& r : reads) {
    EXPECT_EQ(r.line ? logged.read_line(255) : logged.read_key(), r.got);
    EXPECT_EQ(log.flushed, r.log_after) << "after reading " << r.got;
  }
  // End of input is passed on and adds nothing.
  EXPECT_EQ(logged.read_line(255), std::nullopt);
  EXPECT_EQ(logged.read_key(), std::nullopt);
  EXPECT_EQ(log.written, reads.back().log_after);
  EXPECT_FALSE(logged.failed());
}

TEST(SessionLogTest, PolledKeysReachTheGameButNotTheLog) {
  QueuedConsole console;
  console.pending = {" ", "q"};
  WatchedLog log;
  SessionLog logged(console, log);
  EXPECT_EQ(logged.poll_key(), " ");
  EXPECT_EQ(logged.poll_key(), "q");
  EXPECT_EQ(logged.poll_key(), std::nullopt);
  EXPECT_EQ(log.written, "");
}

TEST(SessionLogTest, ALogThatFailsStopsAndTheGameGoesOn) {
  QueuedConsole console;
  console.lines = {"N", "S"};
  WatchedLog log;
  SessionLog logged(console, log);
  EXPECT_EQ(logged.read_line(255), "N");
  log.broken = true;
  EXPECT_EQ(logged.read_line(255), "S");
  EXPECT_TRUE(logged.failed());
  log.broken = false;
  console.lines = {"E"};
  EXPECT_EQ(logged.read_line(255), "E");
  EXPECT_EQ(log.written, "N\n");  // nothing after the failure: the log ends there
}

// A plain console whose keyboard had keys pending before the title screen, as a
// terminal has when the player types while the game loads.
class EagerPlainConsole : public PlainConsole {
 public:
  using PlainConsole::PlainConsole;
  std::optional<std::string> poll_key() override {
    if (early.empty()) return std::nullopt;
    std::string key = early.substr(0, 1);
    early.erase(0, 1);
    return key;
  }
  std::string early;
};

TEST(SessionLogTest, ReplayInPlainModeShowsTheSameScreenDespiteKeysTypedDuringLoading) {
  // A space among the early keys: had the log kept it, the replay's title
  // screen would end one key too soon and every later wait would be off by one.
  const std::string typed = "ab \n \nN\nPRENDI LIBRO\n?\nBASTA\nforse\nS\n";
  StringInput in(typed);
  StringOutput screen;
  MemoryFiles files;
  EagerPlainConsole terminal(in, screen, files);
  terminal.early = " x ";
  StringOutput log;
  SessionLog logged(terminal, log);
  const int status = play(logged, story_bindings(), builtin_data());
  ASSERT_NE(screen.text.find("Cosa devo fare ?"), std::string::npos);

  StringInput replay_in(log.text);
  StringOutput replay_screen;
  PlainConsole replay(replay_in, replay_screen, files);
  EXPECT_EQ(play(replay, story_bindings(), builtin_data()), status);
  EXPECT_EQ(replay_screen.text, screen.text);
  EXPECT_EQ(log.text, typed);
}

// A log that cannot be opened is refused in the saved game's own words: the same
// phrase for a protected file, for a folder the player may not write in, and for
// a circle of links.
TEST(SessionLogTest, ALogThatCannotBeOpenedSaysWhyAsTheSaveDoes) {
  const std::string existing = ::testing::TempDir() + "cunicolaria-log-reason.txt";
  { std::ofstream(existing) << "x"; }
  const std::string missing = ::testing::TempDir() + "cunicolaria-no-such-log.txt";
  EXPECT_EQ(write_failure_text(EACCES, existing), existing + " è protetto da scrittura");
  EXPECT_EQ(write_failure_text(EACCES, missing),
            DiskFiles::reason_for(EACCES, DiskFiles::Doing::saving, "SITUAZ.SIT"));
  EXPECT_EQ(write_failure_text(EPERM, missing), "non ho il permesso di scrivere nella cartella");
  EXPECT_EQ(write_failure_text(ELOOP, "partita.log"),
            "partita.log rimanda a troppi collegamenti simbolici (forse in cerchio)");
  std::remove(existing.c_str());
}

}  // namespace
}  // namespace cunicolaria
