// The plain back-end's contract, which scripts and transcripts rely on: how a
// line and a key are read, what is echoed, and how end of input ends a game.
#include "console/plain_console.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "console/utf8.h"
#include "engine/session.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

struct Plain {
  explicit Plain(std::string bytes) : in(std::move(bytes)) {}
  StringInput in;
  StringOutput out;
  MemoryFiles files;
  PlainConsole console{in, out, files};
};

std::string repeat(std::string_view s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

TEST(PlainConsoleTest, LinesEndAtLineFeedAndOnlyACarriageReturnJustBeforeItIsDropped) {
  struct Case {
    std::string input;
    std::vector<std::string> lines;
    std::string echo;
  };
  const std::vector<Case> cases = {
      {"N\r\n", {"N"}, "N\n"},
      {"N\n\r\nS\r\n", {"N", "", "S"}, "N\n\nS\n"},
      {"N\rS\n", {"N\rS"}, "N" + kReplacement + "S\n"},  // kept, but never sent raw
      {"N\r\r\n", {"N\r"}, "N" + kReplacement + "\n"},
      {"PRENDI LIBRO", {"PRENDI LIBRO"}, "PRENDI LIBRO\n"},  // the last line needs no LF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Plain p(c.input);
    std::vector<std::string> lines;
    while (auto line = p.console.read_line(255)) lines.push_back(*line);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(p.out.text, c.echo);
  }
}

TEST(PlainConsoleTest, OnlyTheFirst255CharactersOfALineAreKept) {
  for (const std::string unit : {"a", "è", "\xF0\x9F\x98\x80"}) {
    SCOPED_TRACE(unit);
    Plain p(repeat(unit, 300) + "\r\nN\n");
    EXPECT_EQ(p.console.read_line(255), repeat(unit, 255));
    EXPECT_EQ(p.console.read_line(255), "N");  // the rest of the long line was thrown away
    EXPECT_EQ(p.console.read_line(255), std::nullopt);
    EXPECT_EQ(p.out.text, repeat(unit, 255) + "\nN\n");
  }
}

// Ten megabytes of one line, made as they are read, and then a short line.
class LongLine : public PlainConsole::Input {
 public:
  static constexpr long kLength = 10L * 1024 * 1024;
  int next_byte() override {
    const long i = taken++;
    if (i < kLength) return "xé"[i % 2] & 0xFF;  // 'x' and a stray lead byte in turn
    const std::string_view tail = "\nN\n";
    return i - kLength < static_cast<long>(tail.size()) ? tail[i - kLength] : -1;
  }
  long taken = 0;
};

long peak_kilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(PlainConsoleTest, ATenMegabyteLineIsReadThroughInBoundedMemory) {
  LongLine in;
  StringOutput out;
  MemoryFiles files;
  PlainConsole console(in, out, files);
  const long before = peak_kilobytes();
  const auto line = console.read_line(255);
  ASSERT_TRUE(line);
  EXPECT_EQ(utf8::length(*line), 255u);
  EXPECT_EQ(console.read_line(255), "N");
  EXPECT_EQ(console.read_line(255), std::nullopt);
  EXPECT_EQ(in.taken, LongLine::kLength + 4);  // every byte read, then end of input seen once
  EXPECT_LT(peak_kilobytes() - before, 4 * 1024);
  EXPECT_LT(out.text.size(), 1024u);
}

TEST(PlainConsoleTest, AKeyIsOneCharacterAndNoByteBreaksIt) {
  Plain p(
      "è x\n\xF0\x9F\x98\x80\xFF\xC3"
      "A" +
      std::string(1, '\0'));
  std::vector<std::string> keys;
  while (auto key = p.console.read_key()) keys.push_back(*key);
  const std::vector<std::string> expected = {"è",
                                             " ",
                                             "x",
                                             "\n",
                                             "\xF0\x9F\x98\x80",
                                             kReplacement,
                                             kReplacement,
                                             "A",
                                             std::string(1, '\0')};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(p.out.text, "");  // keys are not echoed
  EXPECT_EQ(p.console.poll_key(), std::nullopt);
}

TEST(PlainConsoleTest, ClearingTheScreenIsOneFormFeedAndColumnsAreBlanks) {
  Plain p("");
  Screen screen(p.console);
  screen.print("abc");
  screen.clear();
  EXPECT_EQ(screen.column(), 1);
  screen.move_to_column(5);
  screen.print("x");
  EXPECT_EQ(p.out.text, "abc\f    x");
}

// The game ends at the first write that fails, and the console keeps why: a closed
// pipe is the reader's choice, a full disk a fault that the program reports.
TEST(PlainConsoleTest, AFailedWriteEndsTheGameAndSaysWhy) {
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  ::close(pipe_ends[0]);
  struct Case {
    const char* what;
    std::FILE* file;
    int error;
  };
  const Case cases[] = {{"a full disk", std::fopen("/dev/full", "w"), ENOSPC},
                        {"a closed pipe", ::fdopen(pipe_ends[1], "w"), EPIPE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.file, nullptr);
    StringInput in("   N\nS\n");
    StdioOutput out(c.file);
    MemoryFiles files;
    PlainConsole console(in, out, files);
    EXPECT_EQ(console.output_error(), 0);
    EXPECT_EQ(play(console, story_bindings(), builtin_data()), 0);
    EXPECT_EQ(console.output_error(), c.error);
    std::fclose(c.file);
  }
  std::signal(SIGPIPE, previous);
}

// A minimal story around the engine: the start and one routine that waits.
void start_in_room_11(Game& g) {
  g.state.room = 11;
}
void quit_question(Game& g) {
  g.ask_yes_no("Vuoi smettere di giocare");
}
void wait_in_the_middle(Game& g) {
  g.screen.print("Un momento");
  g.wait_for_space();
}

TEST(PlainConsoleTest, EndOfInputAtAnyReadEndsTheProgramWithStatus0AndEndsTheOpenLine) {
  StoryBindings story = testing::probes();
  story.introduction = start_in_room_11;
  story.routines[7] = quit_question;
  story.routines[4] = wait_in_the_middle;
  struct Case {
    std::string what;
    std::string input;
    std::string screen_ends;
  };
  const std::vector<Case> cases = {
      {"the first wait for the space bar", "xyz\n", "- Premi <spazio> per continuare -\n"},
      {"a command line", " ", "\n\nCosa devo fare ? \n"},
      {"a command line after a command", " N\n",
       "[75]\n\nSei su un bello spiazzo con delle panchine.\n"
       "Vedo una gorgogliante fontanella.\n\n\n"
       "Cosa devo fare ? \n"},
      {"a yes/no question", " ?\nforse\n", "forse\nVuoi smettere di giocare ? \n"},
      {"a key wait", " ESAMINA\nabc\n", "ESAMINA\n\nUn momento\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Plain p(c.input);
    EXPECT_EQ(play(p.console, story, builtin_data()), 0);
    ASSERT_GE(p.out.text.size(), c.screen_ends.size()) << p.out.text;
    EXPECT_EQ(p.out.text.substr(p.out.text.size() - c.screen_ends.size()), c.screen_ends);
    EXPECT_EQ(p.files.saves, 0);
    EXPECT_EQ(p.files.loads, 0);
  }
}

TEST(PlainConsoleTest, EveryStrangeLineGetsAReplyAndATurn) {
  const std::vector<std::string> lines = {
      std::string(5, '\0'), "\xFF\xFE\xFD",          "\x1b[2J",        "\xC3", "N\t", "\x7f\x08",
      "PRENDI \xC0\x80",    repeat("\xE2\x82", 200), repeat("Z", 255),
  };
  for (const std::string& line : lines) {
    testing::GameHarness h;
    const testing::Typed t = h.type(line);
    EXPECT_TRUE(t.turn);
    EXPECT_FALSE(t.reply.empty());
    // Only the echo may pass column 80, and nothing raw reaches the screen.
    const std::string after_echo = t.screen.substr(t.screen.find('\n') + 1);
    std::size_t start = 0;
    for (std::size_t end; (end = after_echo.find('\n', start)) != std::string::npos;
         start = end + 1) {
      EXPECT_LE(utf8::length(after_echo.substr(start, end - start)), 80u);
    }
    for (const char c : t.screen) {
      const auto b = static_cast<unsigned char>(c);
      EXPECT_TRUE(b >= 0x20 || b == '\n') << "raw control byte " << int{b};
    }
  }
}

}  // namespace
}  // namespace cunicolaria
