#include "console/screen.h"

#include <gtest/gtest.h>

#include "console/disk_files.h"
#include "console/plain_console.h"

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
  PlainScreen p;
  p.screen.print("a\x1b[2Jb\tc");
  EXPECT_EQ(p.out.text,
            "a\xEF\xBF\xBD[2Jb\xEF\xBF\xBD"
            "c");
}

}  // namespace
}  // namespace cunicolaria
