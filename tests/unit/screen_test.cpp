#include "console/screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/disk_files.h"
#include "console/plain_console.h"
#include "console/utf8.h"

namespace cunicolaria {
namespace {

struct PlainScreen {
  StringInput in{""};
  StringOutput out;
  DiskFiles files;
  PlainConsole console{in, out, files};
  Screen screen{console};
};

TEST(ScreenTest, NumberFormat) {
  EXPECT_EQ(Screen::number_text(0L), " 0 ");
  EXPECT_EQ(Screen::number_text(109L), " 109 ");
  EXPECT_EQ(Screen::number_text(-35L), "-35 ");
  EXPECT_EQ(Screen::number_text(2055.617f), " 2055.617 ");
  EXPECT_EQ(Screen::number_text(2152.09f), " 2152.09 ");
  EXPECT_EQ(Screen::number_text(0.5f), " .5 ");
  EXPECT_EQ(Screen::number_text(277.0f), " 277 ");
}

// Seven significant digits: a whole number that needs an eighth takes the
// exponent, as every number with too many digits for the format does.
TEST(ScreenTest, NumberFormatAtItsSevenDigits) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {9'999'999.0f, " 9999999 "}, {-9'999'999.0f, "-9999999 "},      {10'000'000.0f, " 1E+07 "},
      {-10'000'000.0f, "-1E+07 "}, {12'345'678.0f, " 1.234568E+07 "},
  };
  for (const auto& c : cases) EXPECT_EQ(Screen::number_text(c.value), c.text) << c.value;
}

// Every figure the emergency screen can show: the gross national product of
// each year's population, in single precision, as the C library's "%.7G" wrote it.
TEST(ScreenTest, NumberFormatOfEveryEmergencyFigure) {
  const struct {
    float population;
    const char* text;
  } cases[] = {
      {277, " 2055.617 "}, {279, " 2070.459 "}, {281, " 2085.301 "}, {284, " 2107.564 "},
      {286, " 2122.406 "}, {288, " 2137.248 "}, {290, " 2152.09 "},  {292, " 2166.932 "},
      {294, " 2181.774 "}, {297, " 2204.037 "}, {299, " 2218.879 "}, {301, " 2233.721 "},
      {303, " 2248.563 "}, {305, " 2263.405 "}, {307, " 2278.247 "}, {310, " 2300.51 "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Screen::number_text(7.421f * c.population), c.text) << c.population;
}

// The formatter is the game's own (the page then needs no printf): it writes what
// the C library writes, for floats of every magnitude, subnormals included, and
// for exact halves, which go to the even digit.
TEST(ScreenTest, NumberFormatAgreesWithTheCLibrary) {
  std::vector<float> values = {1024.0625f, 1024.1875f, 0.0001f,       0.00009999999f, 9999999.5f,
                               0.1f,       1e-45f,     3.4028235e38f, 123.4565f,      5e-5f};
  for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 104729u) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
  }
  for (const float value : values) {
    for (const float signed_value : {value, -value}) {
      if (signed_value == std::trunc(signed_value) && std::fabs(signed_value) < 1e7f) continue;
      char digits[40];
      std::snprintf(digits, sizeof digits, "%.7G", std::fabs(static_cast<double>(signed_value)));
      std::string body = digits;
      if (body.rfind("0.", 0) == 0) body.erase(0, 1);
      const std::string expected = (signed_value < 0 ? "-" : " ") + body + ' ';
      ASSERT_EQ(Screen::number_text(signed_value), expected) << digits;
    }
  }
}

TEST(ScreenTest, ItemThatWouldCrossColumn80MovesWhole) {
  PlainScreen p;
  p.screen.print(std::string(70, 'a'));
  p.screen.print("bbbbbbbbbbbb");
  p.screen.end_line();
  EXPECT_EQ(p.out.text, std::string(70, 'a') + "\nbbbbbbbbbbbb\n");
}

TEST(ScreenTest, LongItemWrapsAtColumn80AndExactLineHasNoEmptyLine) {
  PlainScreen p;
  p.screen.print(std::string(85, 'x'));
  p.screen.end_line();
  p.screen.print_line(std::string(80, 'y'));
  EXPECT_EQ(p.out.text, std::string(80, 'x') + "\n" + "xxxxx\n" + std::string(80, 'y') + "\n");
}

TEST(ScreenTest, ColumnsCountCharactersNotBytes) {
  PlainScreen p;
  p.screen.print("è");
  EXPECT_EQ(p.screen.column(), 2);
  p.screen.print(std::string(79, 'a'));               // exactly fills the line
  EXPECT_EQ(p.out.text, "è" + std::string(79, 'a'));  // no wrap: 80 characters
}

TEST(ScreenTest, PrintZones) {
  PlainScreen p;
  p.screen.print("Anno");
  p.screen.next_zone();
  EXPECT_EQ(p.screen.column(), 15);
  p.screen.next_zone();  // at a zone start: a whole zone further
  EXPECT_EQ(p.screen.column(), 29);
  p.screen.move_to_column(57);
  p.screen.next_zone();  // from column 57 the line ends
  EXPECT_EQ(p.screen.column(), 1);
}

TEST(ScreenTest, ControlCharactersAreNeverSentToTheScreen) {
  const std::string kReplacement = "\xEF\xBF\xBD";
  struct Case {
    std::string printed;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"a\x1b[2Jb\tc", "a" + kReplacement + "[2Jb" + kReplacement + "c"},
      // The ends of printable ASCII stay as they are; the bytes just outside do not.
      {" ~", " ~"},
      {"~\x7f", "~" + kReplacement},
      {"\x1f ", kReplacement + " "},
      {"~\xC2\x9F", "~" + kReplacement},
  };
  for (const Case& c : cases) {
    PlainScreen p;
    p.screen.print(c.printed);
    EXPECT_EQ(p.out.text, c.shown) << ::testing::PrintToString(c.printed);
    EXPECT_EQ(p.screen.column(), static_cast<int>(utf8::length(c.shown)) + 1);
  }
}

// What a back-end is asked to do, in order: "w:<text>" for a write, "m:<from>-<to>"
// for a column move.
class RecordingConsole : public Console, private FileStore {
 public:
  std::vector<std::string> calls;
  void write(std::string_view text) override { calls.push_back("w:" + std::string(text)); }
  void move_to_column(int from, int to) override {
    calls.push_back("m:" + std::to_string(from) + "-" + std::to_string(to));
  }
  void clear_screen() override {}
  std::optional<std::string> read_line(std::size_t) override { return std::nullopt; }
  std::optional<std::string> read_key() override { return std::nullopt; }
  std::optional<std::string> poll_key() override { return std::nullopt; }
  void pause(int) override {}
  FileStore& files() override { return *this; }

 private:
  Loaded load(const std::string&) override { return {}; }
  std::string save(const std::string&, std::string_view) override { return {}; }
};

// The move to a print zone reaches the back-end as a column move, never as a
// write of blanks that a back-end would have to guess from; the plain screen
// still shows the blanks.
TEST(ScreenTest, NextZoneIsAColumnMoveForEveryBackEnd) {
  struct Case {
    int item;
    std::string call;  // what follows the item's write
    int column;        // the cursor after the move
  };
  for (const Case& c : {Case{1, "m:2-15", 15}, Case{12, "m:13-15", 15}, Case{13, "m:14-15", 15},
                        Case{14, "m:15-29", 29}, Case{55, "m:56-57", 57}, Case{56, "w:\n", 1}}) {
    SCOPED_TRACE(c.item);
    RecordingConsole console;
    Screen screen(console);
    screen.print(std::string(static_cast<std::size_t>(c.item), 'a'));
    screen.next_zone();
    ASSERT_EQ(console.calls.size(), 2u);
    EXPECT_EQ(console.calls[1], c.call);
    EXPECT_EQ(screen.column(), c.column);

    PlainScreen p;
    const std::string item(static_cast<std::size_t>(c.item), 'a');
    p.screen.print(item);
    p.screen.next_zone();
    EXPECT_EQ(p.out.text,
              c.column == 1
                  ? item + "\n"
                  : item + std::string(static_cast<std::size_t>(c.column - 1 - c.item), ' '));
  }
}

}  // namespace
}  // namespace cunicolaria
