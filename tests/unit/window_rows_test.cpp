#include "console/window_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cunicolaria {
namespace {

using Rows = std::vector<std::string>;

// A row as the screen writes it: text, and "@N" for a move to column N.
void feed(WindowRows& rows, const std::vector<std::string>& parts) {
  int column = 1;
  for (const std::string& part : parts) {
    if (part.size() > 1 && part[0] == '@') {
      const int to = std::stoi(part.substr(1));
      rows.move(column, to);
      column = to;
    } else {
      rows.text(part);
      column += static_cast<int>(part.size());
    }
  }
}

// The screen rows of one row of the game's, all of them shown (a paragraph of
// prose waits for the row after it until the game shows what waits).
Rows laid_out(const std::vector<std::string>& parts, int width, bool escapes = true) {
  WindowRows rows(escapes);
  feed(rows, parts);
  Rows shown = rows.end_row(width);
  Rows rest = rows.show_open(width);
  EXPECT_EQ(rest.back(), "");  // no row is left open
  shown.insert(shown.end(), rest.begin(), rest.end() - 1);
  return shown;
}

TEST(WindowRowsTest, WideWindowsShowTheRowAsTheScreenLaidItOut) {
  const std::vector<std::string> title = {"@22", "Un'avventura testuale in italiano"};
  for (const int width : {80, 132}) {
    EXPECT_EQ(laid_out(title, width), Rows{"\x1b[22GUn'avventura testuale in italiano"});
    EXPECT_EQ(laid_out(title, width, false), Rows{std::string(21, ' ') + title[1]});
  }
  const std::string eighty(80, 'x');
  EXPECT_EQ(laid_out({eighty}, 80), Rows{eighty});
}

TEST(WindowRowsTest, ProseBreaksAtTheLastBlankThatFits) {
  struct Case {
    std::string text;
    int width;
    Rows rows;
  };
  const Case cases[] = {
      {"Scardavilla. E' un bel pomeriggio di settembre, l'ateneo è quasi deserto e tu",
       60,
       {"Scardavilla. E' un bel pomeriggio di settembre, l'ateneo è", "quasi deserto e tu"}},
      {"Sei il rappresentante degli studenti della Libera Università Internazionale",
       50,
       {"Sei il rappresentante degli studenti della Libera", "Università Internazionale"}},
      // A word that ends exactly at the edge stays; the blank after it goes.
      {"abcde fghij klmno", 11, {"abcde fghij", "klmno"}},
      // Blanks inside a row are kept, those at a break dropped.
      {"SALVA     Registra la situazione attuale del gioco",
       45,
       {"SALVA     Registra la situazione attuale del", "gioco"}},
      // An indent of blanks stays where it fits.
      {"         R.", 30, {"         R."}},
      // A word wider than the window is broken at the edge.
      {"ab cdefghijklmnop", 6, {"ab", "cdefgh", "ijklmn", "op"}},
      // The blank after a prompt stays, since the typed line begins after it.
      {"Cosa devo fare ? ", 40, {"Cosa devo fare ? "}},
      {"", 40, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(laid_out({c.text}, c.width), c.rows) << c.text << " at " << c.width;
  }
}

TEST(WindowRowsTest, IndentedProseStaysCentredAndFramesAreCutAtTheEdge) {
  // The title centres a line of n characters at about column (78 - n) / 2.
  EXPECT_EQ(laid_out({"@22", "Un'avventura testuale in italiano"}, 60),
            Rows{std::string(11, ' ') + "Un'avventura testuale in italiano"});
  // Too long for the window: broken between words, each piece centred.
  const std::string credits = "Edizione moderna in C++ a cura degli sviluppatori di Cunicolaria";
  EXPECT_EQ(laid_out({"@7", credits}, 40),
            (Rows{"Edizione moderna in C++ a cura degli", "    sviluppatori di Cunicolaria"}));
  // The frame keeps its shape, moved left as the title lines are; where the
  // window is narrower than the frame it is cut at the edge.
  const std::string top(43, '%');
  const std::string middle = "%          CUNICOLARIA vers. 2.0          %";
  EXPECT_EQ(laid_out({"@18", top}, 60), Rows{std::string(7, ' ') + top});
  EXPECT_EQ(laid_out({"@18", middle}, 60), Rows{std::string(7, ' ') + middle});
  EXPECT_EQ(laid_out({"@18", middle}, 40), Rows{middle.substr(0, 40)});
}

TEST(WindowRowsTest, RowsLaidOutByColumnsAreCutAtTheEdge) {
  // A row of the emergency table: zone moves after text.
  const std::vector<std::string> row = {" 1971 ", "@15", "34", " 2276 ", "@29", "@43", " 16890.2 "};
  const std::string to_gnp = " 1971 " + std::string(8, ' ') + "34 2276 " + std::string(20, ' ');
  EXPECT_EQ(laid_out(row, 60), Rows{to_gnp + " 16890.2 "});
  EXPECT_EQ(laid_out(row, 46), Rows{to_gnp + " 168"});
  EXPECT_EQ(laid_out(row, 30), Rows{to_gnp.substr(0, 30)});
}

TEST(WindowRowsTest, AnOpenRowGoesOnWhereItWasLeft) {
  WindowRows rows(true);
  rows.text("- Premi <spazio> per continuare -");
  EXPECT_EQ(rows.show_open(40), Rows{"- Premi <spazio> per continuare -"});
  EXPECT_FALSE(rows.holding());
  // What follows on the same row is prose after the shown part.
  rows.text(" e poi ancora");
  EXPECT_EQ(rows.end_row(40), (Rows{" e poi", "ancora"}));
  // A prompt shown open leaves the cursor after its blank, and the line end
  // that the typed line brings ends it with nothing more.
  rows.text("Cosa devo fare ? ");
  EXPECT_EQ(rows.show_open(40), Rows{"Cosa devo fare ? "});
  EXPECT_EQ(rows.end_row(40), Rows{""});
  // After a clear nothing is open: the next row starts at the edge again.
  rows.text("abc");
  rows.show_open(40);
  rows.clear();
  rows.text("def ghi");
  EXPECT_EQ(rows.end_row(5), Rows{});
  EXPECT_EQ(rows.show_open(5), (Rows{"def", "ghi", ""}));
}

TEST(WindowRowsTest, AParagraphIsShownOnceItsNextRowIsNotPartOfIt) {
  WindowRows rows(true);
  rows.text("Telefoni a Romolo e lo scongiuri di precipitarsi qui immediatamente.");
  EXPECT_EQ(rows.end_row(30), Rows{});
  rows.text("<Fra venti minuti sono in viale Istria>, ti assicura lui.");
  EXPECT_EQ(rows.end_row(30), Rows{});
  EXPECT_EQ(rows.end_row(30), (Rows{"Telefoni a Romolo e lo", "scongiuri di precipitarsi qui",
                                    "immediatamente. <Fra venti", "minuti sono in viale Istria>,",
                                    "ti assicura lui.", ""}));
  // In a wide window every row is shown as it ends.
  rows.text("Sei in un corridoio.");
  EXPECT_EQ(rows.end_row(80), Rows{"Sei in un corridoio."});
}

}  // namespace
}  // namespace cunicolaria
