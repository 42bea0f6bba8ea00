/*
 * Checks how rows written for an 80-column screen are gathered into paragraphs and laid out again
 * at another width. The tests write rows in a small notation, which one helper feeds to a Reflow
 * call by call, as text, column moves and row ends; a second helper passes the resulting
 * paragraphs through lay_out. Expected rows are mostly spelled out in full, while a third helper
 * checks plain wrapping by its properties at several widths. The last test drives a Reflow by
 * hand, because there the order of taking, ending and clearing matters.
 */
#include "console/reflow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/utf8.h"

namespace cunicolaria {
namespace {

using Rows = std::vector<std::string>;

// Rows as the screen writes them: "{N}" is a move to column N, and a row that
// begins with "!" is one the game keeps apart.
std::vector<Paragraph> paragraphs(const Rows& written) {
  Reflow reflow;
  for (const std::string& row : written) {
    std::string_view rest = row;
    if (!rest.empty() && rest.front() == '!') {
      // The mark has to be announced before the row's text arrives, and it is cut off here so that
      // it never counts as a character of the row.
      reflow.keep_apart();
      rest.remove_prefix(1);
    }
    // Columns count from 1, and the helper keeps its own count because a move needs the column it
    // starts from as well as its target.
    int column = 1;
    while (!rest.empty()) {
      if (rest.front() == '{') {
        // A brace in a test row must be closed and hold a number. For "{39}" the closing brace is
        // at index 3, so the two characters from index 1 are read.
        const std::size_t close = rest.find('}');
        const int to = std::stoi(std::string(rest.substr(1, close - 1)));
        reflow.move(column, to);
        column = to;
        rest.remove_prefix(close + 1);
        continue;
      }
      // With no further brace, find gives npos and substr takes all that is left.
      const std::string_view text = rest.substr(0, rest.find('{'));
      reflow.text(text);
      // Characters are counted, not bytes: "è" fills two bytes but one column, and a byte count
      // would make the next move start too far right.
      column += static_cast<int>(utf8::length(text));
      rest.remove_prefix(text.size());
    }
    // An empty row is ended too, since that is what separates two paragraphs.
    reflow.end_row();
  }
  // The last paragraph is still open to more rows at this point, so take_complete would hold it
  // back.
  return reflow.take_all();
}

Rows shown(const Rows& written, int width) {
  Rows rows;
  for (const Paragraph& p : paragraphs(written)) {
    for (const std::string& row : lay_out(p, width)) rows.push_back(row);
  }
  return rows;
}

// One paragraph of prose broken only at blanks, with none left at the row ends, so joining the
// rows with single blanks gives back the running text. Other tests pick rows by index, so their
// order matters.
const Rows kFirstPage = {
    "Sei il rappresentante degli studenti della Libera Università Internazionale",
    "Scardavilla. E' un bel pomeriggio di settembre, l'ateneo è quasi deserto e tu",
    "sei venuto a chiedere al preside il solito appello straordinario di novembre,",
    "quello che salva ogni anno mezza facoltà. Sali le scale verso il suo ufficio",
    "fischiettando, con l'aria di chi ha già la vittoria in tasca.",
};

// Rows that hold the words of `text` in order, none wider than `width`, and none
// that ends while the next row's first word would still fit on it.
void expect_greedy(const Rows& rows, const std::string& text, int width) {
  std::string joined;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int length = static_cast<int>(utf8::length(rows[i]));
    EXPECT_LE(length, width) << rows[i];
    if (i + 1 < rows.size()) {
      const std::string next_word = rows[i + 1].substr(0, rows[i + 1].find(' '));
      // The 1 is the blank between the words. At width 50 the first row of the page has 49
      // characters and the next word, "Università", has 10: 49 + 1 + 10 = 60, so the break was
      // needed. The last row has no successor and may be short.
      EXPECT_GT(length + 1 + static_cast<int>(utf8::length(next_word)), width)
          << "a stub at " << width << ": " << rows[i];
    }
    joined += (i > 0 ? " " : "") + rows[i];
  }
  // Catches a word lost, doubled or moved, which the width checks alone would let through.
  EXPECT_EQ(joined, text);
}

TEST(ReflowTest, TheRowsOfAParagraphAreJoinedAndWrappedGreedily) {
  std::string text;
  for (const std::string& row : kFirstPage) text += (text.empty() ? "" : " ") + row;
  const std::vector<Paragraph> found = paragraphs(kFirstPage);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].kind, ParagraphKind::prose);
  EXPECT_EQ(found[0].text, text);
  // A paragraph carries both the joined text, for wrapping, and the rows as written, which the
  // 80-column test relies on.
  EXPECT_EQ(found[0].rows, kFirstPage);
  EXPECT_EQ(shown(kFirstPage, 50), (Rows{"Sei il rappresentante degli studenti della Libera",
                                         "Università Internazionale Scardavilla. E' un bel",
                                         "pomeriggio di settembre, l'ateneo è quasi deserto",
                                         "e tu sei venuto a chiedere al preside il solito",
                                         "appello straordinario di novembre, quello che",
                                         "salva ogni anno mezza facoltà. Sali le scale verso",
                                         "il suo ufficio fischiettando, con l'aria di chi ha",
                                         "già la vittoria in tasca."}));
  for (const int width : {30, 50, 79}) expect_greedy(shown(kFirstPage, width), text, width);
}

TEST(ReflowTest, ParagraphsEndWhereTheGameEndedTheRowOnPurpose) {
  struct Case {
    const char* what;
    Rows written;
    Rows at_40;
  };
  // Short rows in the middle of the expected output show where a paragraph ended: "signore,"
  // stands alone although "<che" would fit after it. In the zones case the third figure starts at
  // column 43, beyond the 40 shown, so only blanks remain up to the edge.
  const Case cases[] = {
      {"an empty row",
       {"Riprendi i sensi dopo qualche tempo. Non capisci bene dove sei.", "",
        "Non ricordi nulla. Hai i capelli scompigliati. Sei solo."},
       {"Riprendi i sensi dopo qualche tempo. Non", "capisci bene dove sei.", "",
        "Non ricordi nulla. Hai i capelli", "scompigliati. Sei solo."}},
      {"the room line and each thing listed, then an event",
       {"!Sei lungo il viale che curva, davanti a una bella aiola.", "!Vedo un sasso.",
        "!Vedo un gatto bianco a chiazze nere che dorme al sole del pomeriggio.",
        "Da lontano giunge un urlo straziante, come di un'anima dannata..."},
       {"Sei lungo il viale che curva, davanti a", "una bella aiola.", "Vedo un sasso.",
        "Vedo un gatto bianco a chiazze nere che", "dorme al sole del pomeriggio.",
        "Da lontano giunge un urlo straziante,", "come di un'anima dannata..."}},
      // A speech that runs to the next row takes its speaker along.
      {"a row shorter than half the screen",
       {"Il tuo punteggio è 5 ", "Un disastro.", "N - Nord", "S - Sud",
        "<Sono desolato, davvero desolatissimo, di doverLa informare>", "dice il distinto signore,",
        "<che un severissimo regolamento vieta di vendere i buoni pasto a credito>."},
       {"Il tuo punteggio è 5 ", "Un disastro.", "N - Nord", "S - Sud",
        "<Sono desolato, davvero desolatissimo,", "di doverLa informare> dice il distinto",
        "signore,", "<che un severissimo regolamento vieta di",
        "vendere i buoni pasto a credito>."}},
      {"capitals and rows laid out by their blanks",
       {"LE ISCRIZIONI AGLI ESAMI DI DIRITTO FALLIMENTARE IN LIQUIDAZIONE",
        "SI ACCETTANO ESCLUSIVAMENTE IL GIORNO 14 AGOSTO,",
        "Giardinetto con tavoli e sedie lungo il sentiero", "   S: Parcheggio fangoso",
        "SALVA     Registra la situazione attuale del gioco"},
       {"LE ISCRIZIONI AGLI ESAMI DI DIRITTO", "FALLIMENTARE IN LIQUIDAZIONE",
        "SI ACCETTANO ESCLUSIVAMENTE IL GIORNO 14", "AGOSTO,",
        "Giardinetto con tavoli e sedie lungo il", "sentiero", "   S: Parcheggio fangoso",
        "SALVA     Registra la situazione attuale", "del gioco"}},
      {"a row laid out by zones, cut at the edge",
       {"Il fuorisede, ipnotizzato dallo schermo, pesta sulla tastiera come un ossesso.",
        " 1971 {15}34 277 {29}{43} 2055.617 "},
       {"Il fuorisede, ipnotizzato dallo schermo,", "pesta sulla tastiera come un ossesso.",
        " 1971         34 277                    "}},
      {"a row longer than the screen with no blank",
       {std::string(45, 'x') + "yy"},
       {std::string(40, 'x'), std::string(5, 'x') + "yy"}},
  };
  // Rows are compared exactly, since paragraph ends leave short rows that expect_greedy would
  // reject.
  for (const Case& c : cases) EXPECT_EQ(shown(c.written, 40), c.at_40) << c.what;
}

TEST(ReflowTest, TheTitlesCentredRowsAreCentredAgainAndItsFrameStaysWhole) {
  const std::string top(43, '%');
  const std::string middle = "%          CUNICOLARIA vers. 2.0          %";
  const Rows title = {
      "{39}",
      "{18}" + top,
      "{18}" + middle,
      "{22}Un'avventura testuale in italiano",
      "{7}Edizione moderna in C++ a cura degli sviluppatori di Cunicolaria",
      "{24}(premi <spazio> per continuare)",
  };
  // Going from 80 to 50 columns takes 15 from each side, so indents of 17, 21 and 23 become 2, 6
  // and 8. The 64-character credit was centred on column 38, now 23; its 14-character remainder
  // therefore starts after 23 - 7 = 16 blanks.
  EXPECT_EQ(shown(title, 50), (Rows{"", std::string(2, ' ') + top, std::string(2, ' ') + middle,
                                    std::string(6, ' ') + "Un'avventura testuale in italiano",
                                    "Edizione moderna in C++ a cura degli sviluppatori",
                                    std::string(16, ' ') + "di Cunicolaria",
                                    std::string(8, ' ') + "(premi <spazio> per continuare)"}));
  // Narrower than the frame: the frame keeps to the left edge and is cut there.
  EXPECT_EQ(shown(title, 30)[1], top.substr(0, 30));
}

TEST(ReflowTest, EightyColumnsShowEveryRowAsTheGameWroteIt) {
  Rows written = {"{39}",
                  "{18}" + std::string(43, '%'),
                  "{22}Un'avventura testuale in italiano",
                  "",
                  " 1971 {15}34 277 {29}{43} 2055.617 ",
                  "!Sei su un bello spiazzo con delle panchine.",
                  "!Vedo una gorgogliante fontanella.",
                  "Il tuo punteggio è 5 "};
  written.insert(written.end(), kFirstPage.begin(), kFirstPage.end());
  Rows expected;
  for (const Paragraph& p : paragraphs(written)) {
    expected.insert(expected.end(), p.rows.begin(), p.rows.end());
  }
  // Eight rows and the five of the page give 13, so none was merged or dropped.
  EXPECT_EQ(expected.size(), written.size());
  // At 132 columns the prose could be joined into longer rows, but it must stay as written.
  for (const int width : {80, 132}) EXPECT_EQ(shown(written, width), expected);
  // The expected rows come from the paragraphs themselves, so these literal checks tie them to
  // what was written. A move to column 18 leaves 17 blanks.
  EXPECT_EQ(expected[1], std::string(17, ' ') + std::string(43, '%'));
  EXPECT_EQ(expected[4], " 1971         34 277                       2055.617 ");
  EXPECT_EQ(expected[8], kFirstPage[0]);
}

TEST(ReflowTest, RowsEndedAfterEverythingWasTakenStartAParagraphOfTheirOwn) {
  Reflow reflow;
  reflow.text(kFirstPage[0]);
  EXPECT_FALSE(reflow.end_row().continued);
  EXPECT_TRUE(reflow.take_complete().empty());  // the next row may go on in it
  EXPECT_EQ(reflow.take_all().size(), 1u);      // the game waits: show it
  reflow.text(kFirstPage[1]);
  // This row would continue the first one, but that paragraph has already been handed out.
  EXPECT_FALSE(reflow.end_row().continued);
  reflow.text(kFirstPage[2]);
  const Reflow::Ended ended = reflow.end_row();
  EXPECT_TRUE(ended.continued);
  EXPECT_EQ(ended.kind, ParagraphKind::prose);
  reflow.text("Cosa devo fare ? ");
  EXPECT_EQ(reflow.open_row().text, "Cosa devo fare ? ");
  // Clearing drops the unfinished prompt but not the two ended rows, which can still be taken
  // afterwards.
  reflow.clear();
  const std::vector<Paragraph> last = reflow.take_all();
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].rows, (Rows{kFirstPage[1], kFirstPage[2]}));
  EXPECT_EQ(reflow.open_row().text, "");
}

}  // namespace
}  // namespace cunicolaria
