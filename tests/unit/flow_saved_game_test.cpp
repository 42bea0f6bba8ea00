// SALVA and RIPRENDI: the file format, what restores, and what is refused
// without touching the game in progress.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

using testing::AtFirstPrompt;
using testing::GameHarness;

constexpr const char* kFile = "SITUAZ.SIT";

// The 59 numbers of a game saved at the first prompt, then changed here and there.
std::vector<std::string> changed_game() {
  std::vector<std::string> v;
  GameHarness t{AtFirstPrompt{}};
  t.run(5);
  const std::string& text = t.files.files.at(kFile);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find_first_of(",\r", start)) != std::string::npos;) {
    std::string field = text.substr(start, end - start);
    field.erase(0, field.find_first_not_of(' '));
    field.erase(field.find_last_not_of(' ') + 1);
    v.push_back(field);
    start = end + (text[end] == '\r' ? 2 : 1);
  }
  v[0] = "-99";    // the petition out of play
  v[8] = "0";      // the ball carried
  v[42] = "-50";   // a fixed object in the last room a table can hold
  v[43] = "29";    // room
  v[44] = "250";   // timer_1
  v[45] = "3500";  // timer_2
  v[49] = "7";     // signatures
  v[58] = "3";     // spare_5
  return v;
}

std::string joined(const std::vector<std::string>& v, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < v.size(); ++i) text += (i ? separator : "") + v[i];
  return text;
}

void expect_changed_game(const State& s) {
  EXPECT_EQ(s.location[1], kNotInPlay);
  EXPECT_EQ(s.location[9], kCarried);
  EXPECT_EQ(s.location[43], -50);
  EXPECT_EQ(s.location[2], -13);
  EXPECT_EQ(s.room, 29);
  EXPECT_EQ(s.timer_1, 250);
  EXPECT_EQ(s.timer_2, 3500);
  EXPECT_EQ(s.timer_3, 2);
  EXPECT_EQ(s.signatures, 7);
  EXPECT_EQ(s.spare_5, 3);
}

TEST(FlowSavedGameTest, SaveWritesTheFileAndRestoreBringsEveryValueBack) {
  GameHarness t{AtFirstPrompt{}};
  State& s = t.game.state;
  for (int k = 1; k <= 43; ++k) s.location[k] = (k % 3 == 0 ? -k : k % 3 == 1 ? k : 0);
  s.location[7] = kNotInPlay;
  int value = 1;
  for (int* scalar : saved_scalars(s)) *scalar = value++ * 7 - 20;
  s.room = 42;
  s.card_shown = 1;
  const State saved = s;
  EXPECT_EQ(t.run(5), "");

  GameHarness other{AtFirstPrompt{}};
  other.files.files = t.files.files;
  other.game.state.card_shown = 0;
  other.game.state.smile_toggle = 1;
  EXPECT_EQ(other.run(6), "");
  State expected = saved;
  // What the file does not hold stays as it was.
  expected.card_shown = 0;
  expected.smile_toggle = 1;
  expected.shown_room = other.game.state.shown_room;
  expected.outdoors = other.game.state.outdoors;
  EXPECT_EQ(other.game.state, expected);
}

TEST(FlowSavedGameTest, HandMadeFilesWithAnyMixOfSeparatorsRestore) {
  const std::vector<std::string> v = changed_game();
  std::vector<std::string> mixed;
  for (std::size_t i = 0; i < v.size(); ++i) {
    static const char* const separators[] = {",",  " ",   "\r\n",     " , ",
                                             "\n", " \t", "\n\n\r\n", "  "};
    mixed.push_back(v[i] + separators[i % 8]);
  }
  const std::string files[] = {
      joined(v, ","),
      joined(v, ",") + ",1,2,3\r\nanything at all",
      joined(v, "\n") + "\n",
      joined(v, " \r\n") + " \r\n",
      joined(mixed, ""),
      "  " + joined(v, "  ,  "),
      // Line ends of LF then CR, as some editors write them.
      joined(v, "\n\r") + "\n\r",
      joined(v, " \n\r") + " \n\r",
  };
  for (const std::string& file : files) {
    GameHarness t{AtFirstPrompt{}};
    t.files.files[kFile] = file;
    EXPECT_EQ(t.run(6), "") << file;
    expect_changed_game(t.game.state);
  }
}

TEST(FlowSavedGameTest, FieldsThatAreNotNumbersReadAsZeroAndLeadingZerosAreIgnored) {
  std::vector<std::string> v = changed_game();
  v[8] = "abc";
  v[43] = "0029";
  v[44] = "+250";
  v[45] = "3500xyz";
  v[46] = "2\t7";  // a tab belongs to the field: its number is the 2 before it
  v[49] = "7\t";
  GameHarness t{AtFirstPrompt{}};
  t.files.files[kFile] = joined(v, ",");
  EXPECT_EQ(t.run(6), "");
  expect_changed_game(t.game.state);

  // A field that starts with a tab does not begin with a number.
  v = changed_game();
  v[44] = "\t250";
  GameHarness tab_first{AtFirstPrompt{}};
  tab_first.files.files[kFile] = joined(v, ",");
  EXPECT_EQ(tab_first.run(6), "");
  EXPECT_EQ(tab_first.game.state.timer_1, 0);
  EXPECT_EQ(tab_first.game.state.room, 29);
}

// Field by field: an empty field just before a line end, and empty lines, are
// skipped, while an empty field between two commas reads as 0; a number may have
// any leading zeros, and only the digits after them count towards the nine.
TEST(FlowSavedGameTest, TheReaderTakesEachFieldAsTheRulesSay) {
  const struct {
    const char* what;
    std::string before;  // ahead of the first number
    std::string fields;  // in place of values 50 to 52
    int signatures, players_signed, self_signed;
  } cases[] = {
      {"a comma, then CR LF", "", "7,\r\n8,9", 7, 8, 9},
      {"CR CR", "", "7\r\r8,9", 7, 8, 9},
      {"a leading empty line", "\r\n", "7,8,9", 7, 8, 9},
      {"a blank between two commas", "", "7, ,8", 7, 0, 8},
      {"leading zeros", "", "0000000000005,8,9", 5, 8, 9},
      {"ten digits, the first a zero", "", "0999999999,8,9", 999'999'999, 8, 9},
      {"a field of 255 characters", "", std::string(254, '0') + "5,8,9", 5, 8, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> v = changed_game();
    v.erase(v.begin() + 49, v.begin() + 52);
    v.insert(v.begin() + 49, c.fields);
    GameHarness t{AtFirstPrompt{}};
    t.files.files[kFile] = c.before + joined(v, ",");
    EXPECT_EQ(t.run(6), "");
    const State& s = t.game.state;
    EXPECT_EQ(s.location[1], kNotInPlay);  // the first number is the first value
    EXPECT_EQ(s.room, 29);
    EXPECT_EQ(s.signatures, c.signatures);
    EXPECT_EQ(s.players_signed, c.players_signed);
    EXPECT_EQ(s.self_signed, c.self_signed);
    EXPECT_EQ(s.spare_5, 3);  // and the last is the last
  }
}

// A refusal as one line: a reason too long to share the opening's line is on the
// next one (the width test holds the layout).
std::string one_line(std::string screen) {
  const std::size_t first = screen.find('\n');
  if (first + 1 < screen.size()) screen[first] = ' ';
  return screen;
}

struct RefusedCase {
  const char* what;
  std::size_t position;  // 1-based number to replace, 0 for none
  std::string value;
  const char* reason;
};

TEST(FlowSavedGameTest, ARefusedFileLeavesTheGameExactlyAsItWas) {
  const std::string prefix = "Non posso riprendere la partita: ";
  const RefusedCase cases[] = {
      {"room 43", 44, "43", "la stanza 43 non esiste"},
      {"room 0", 44, "0", "la stanza 0 non esiste"},
      {"room -5", 44, "-5", "la stanza -5 non esiste"},
      {"room at the far end", 44, "999999999", "la stanza 999999999 non esiste"},
      {"location 51", 7, "51", "l'oggetto 7 ha una posizione non valida (51)"},
      {"location -51", 7, "-51", "l'oggetto 7 ha una posizione non valida (-51)"},
      {"location 99", 43, "99", "l'oggetto 43 ha una posizione non valida (99)"},
      {"location -98", 1, "-98", "l'oggetto 1 ha una posizione non valida (-98)"},
      {"location -100", 30, "-100", "l'oggetto 30 ha una posizione non valida (-100)"},
      {"ten digits", 45, "1000000000", "il 45º numero ha troppe cifre"},
      {"ten digits below zero", 59, "-1000000000", "il 59º numero ha troppe cifre"},
      {"number too long", 3, "12345678901234567890", "il 3º numero ha troppe cifre"},
      // A field longer than 255 characters is too long, whatever its digits.
      {"long field", 50, std::string(300, '0'), "il 50º numero è troppo lungo"},
      {"one digit in a long field", 45, "1" + std::string(255, 'a'),
       "il 45º numero è troppo lungo"},
  };
  for (const RefusedCase& c : cases) {
    std::vector<std::string> v = changed_game();
    v[c.position - 1] = c.value;
    GameHarness t{AtFirstPrompt{}};
    t.files.files[kFile] = joined(v, ",");
    t.game.state.card_shown = 1;
    const State before = t.game.state;
    EXPECT_EQ(one_line(t.run(6)), prefix + c.reason + ".\n") << c.what;
    EXPECT_EQ(t.game.state, before) << c.what;
  }
}

TEST(FlowSavedGameTest, AMissingShortOrUnreadableFileIsRefusedToo) {
  const std::string prefix = "Non posso riprendere la partita: ";
  std::vector<std::string> v = changed_game();
  v.pop_back();
  struct {
    const char* what;
    std::optional<std::string> file;
    bool unreadable;
    std::string reason;
  } const cases[] = {
      // A missing or unreadable file: the store's own reason, alone.
      {"no file", std::nullopt, false, "il file non esiste"},
      {"unreadable", "", true, "non ho il permesso di leggere SITUAZ.SIT"},
      {"empty", "", false, "SITUAZ.SIT è vuoto"},
      {"58 numbers", joined(v, " \r\n") + " \r\n", false,
       "SITUAZ.SIT ha solo 58 numeri, ne servono 59"},
      {"blanks only", "  \r\n\r\n  \n", false, "SITUAZ.SIT non contiene nessun numero"},
      // Tabs do not separate numbers: each line of tabbed numbers is one field.
      {"tabs only", joined(v, "\t") + "\r\n", false, "SITUAZ.SIT ha solo 1 numero, ne servono 59"},
      {"tabs and line ends", joined(v, "\t") + "\t0\r\n" + joined(v, "\t") + "\t0\r", false,
       "SITUAZ.SIT ha solo 2 numeri, ne servono 59"},
  };
  for (const auto& c : cases) {
    GameHarness t{AtFirstPrompt{}};
    if (c.file) t.files.files[kFile] = *c.file;
    t.files.unreadable = c.unreadable;
    t.command("S");  // something to lose
    const State before = t.game.state;
    EXPECT_EQ(one_line(t.run(6)), prefix + c.reason + ".\n") << c.what;
    EXPECT_EQ(t.game.state, before) << c.what;
  }
}

// The saved part of a game: what SALVA writes and RIPRENDI reads back.
std::vector<int> saved_part(State s) {
  std::vector<int> part(s.location.begin() + 1, s.location.begin() + 44);
  for (const int* value : saved_scalars(s)) part.push_back(*value);
  return part;
}

// Play carries values past anything a new game reaches; whatever RIPRENDI took and
// the game then did, the next SALVA writes a file that RIPRENDI takes back as it was.
TEST(FlowSavedGameTest, WhatPlayMakesOfAnyRestoredGameSavesAndRestores) {
  constexpr int kFar = 999'999'999;
  const std::vector<std::pair<std::size_t, std::string>> top = {
      {44, "41"},        {45, "999999999"}, {46, "999999999"}, {47, "999999999"},
      {48, "999999999"}, {49, "999999999"}, {50, "999999999"}, {51, "999999999"},
      {52, "999999999"}, {53, "999999999"}, {54, "999999999"}, {55, "999999999"},
      {56, "999999999"}, {57, "999999999"}, {58, "999999999"}, {59, "999999999"}};
  std::vector<std::pair<std::size_t, std::string>> bottom = top;
  for (auto& [position, value] : bottom) {
    if (position > 45) value = "-999999999";  // the clock stays short of the sunset
  }
  struct {
    const char* what;
    std::vector<std::pair<std::size_t, std::string>> file;  // 1-based number, its value
    std::vector<std::string> commands;
    std::vector<std::pair<std::size_t, int>> after;  // values at the last SALVA
  } const cases[] = {
      {"a spare timer at -99 runs on", {{48, "-99"}}, {}, {{48, -100}}},
      {"the magazine read past article 3500",
       {{44, "41"}, {56, "3500"}},
       {"PRENDI RIVISTA", "LEGGI RIVISTA"},
       {{31, kCarried}, {56, 3501}}},
      {"one more name after 3500", {{50, "3500"}}, {"FIRMA PETIZIONE"}, {{50, 3501}, {52, 1}}},
      {"every value at the top",
       top,
       {"GUARDA ORA", "FIRMA PETIZIONE", "PRENDI RIVISTA", "LEGGI RIVISTA", "ASPETTA"},
       {{45, kFar - 10}, {46, kFar - 11}, {48, kFar - 6}, {50, kFar}, {52, 1}, {56, kFar}}},
      {"every value at the bottom",
       bottom,
       {"FIRMA PETIZIONE", "PRENDI RIVISTA", "LEGGI RIVISTA"},
       {{46, 3497}, {48, -kFar}, {49, -kFar}, {50, 1 - kFar}, {56, 1 - kFar}}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> v = changed_game();
    for (const auto& [position, value] : c.file) v[position - 1] = value;
    GameHarness t{AtFirstPrompt{}};
    t.files.files[kFile] = joined(v, ",");
    t.command("RIPRENDI");
    for (const std::string& line : c.commands) t.command(line);
    ASSERT_FALSE(t.ended) << c.what;
    EXPECT_EQ(t.run(5), "") << c.what;
    const std::vector<int> saved = saved_part(t.game.state);
    for (const auto& [position, value] : c.after) {
      EXPECT_EQ(saved[position - 1], value) << c.what << ", value n. " << position;
    }

    GameHarness other{AtFirstPrompt{}};
    other.files.files = t.files.files;
    EXPECT_EQ(other.run(6), "") << c.what;
    EXPECT_EQ(saved_part(other.game.state), saved) << c.what;
  }
}

// The meal ticket's purchase is kept in the first spare value; a game saved before
// it was kept there restores and plays as it always did.
TEST(FlowSavedGameTest, AGameSavedBeforeTheTicketsPurchaseWasKeptPlaysAsBefore) {
  const std::string refusal =
      "<Sono desolato, davvero desolatissimo, di doverLa informare>\n"
      "dice il distinto signore,\n"
      "<che un severissimo regolamento vieta di vendere i buoni pasto a credito>.\n";
  std::vector<std::string> v = changed_game();
  v[43] = "25";  // in the gentleman's room
  v[8] = "9";    // the ball where it starts
  GameHarness not_bought{AtFirstPrompt{}};
  not_bought.files.files[kFile] = joined(v, ",");
  not_bought.command("RIPRENDI");
  EXPECT_EQ(not_bought.run(25), "");  // sold, as ever
  EXPECT_EQ(not_bought.game.state.meal_ticket_bought(), 1);
  not_bought.command("LASCIA BUONO");
  EXPECT_EQ(not_bought.run(25), "Fatto.\n");  // the player's own, picked up again
  EXPECT_TRUE(not_bought.game.carried(24));

  v[23] = "0";    // the ticket carried, bought before its purchase was kept
  v[31] = "-99";  // and the money spent on it
  GameHarness bought_before{AtFirstPrompt{}};
  bought_before.files.files[kFile] = joined(v, ",");
  bought_before.command("RIPRENDI");
  EXPECT_EQ(bought_before.run(25), "Lo hai già.\n");
  bought_before.command("LASCIA BUONO");
  EXPECT_EQ(bought_before.run(25), refusal);
}

TEST(FlowSavedGameTest, TheScoreOfAFarCountIsHeldAtItsFarEnd) {
  for (const int signatures : {999'999'999, -999'999'999, 1'000'001}) {
    GameHarness t{AtFirstPrompt{}};
    t.game.state.signatures = signatures;
    t.game.state.timer_2 = 3000;  // Romolo has come
    const std::string screen = t.run(108, "S\n");
    EXPECT_NE(screen.find("Il tuo punteggio è 999999999 \n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Ce l'avevi quasi fatta..."), std::string::npos) << signatures;
  }
}

TEST(FlowSavedGameTest, AFailedSaveKeepsTheEarlierFileAndTheGameGoesOn) {
  GameHarness t{AtFirstPrompt{}};
  t.run(5);
  const std::string earlier = t.files.files.at(kFile);
  t.command("S");
  t.files.save_failure = "il disco è pieno";
  const State before = t.game.state;
  EXPECT_EQ(t.run(5), "Non posso salvare la partita: il disco è pieno.\n");
  EXPECT_FALSE(t.ended);
  EXPECT_EQ(t.game.state, before);
  EXPECT_EQ(t.files.files.at(kFile), earlier);
  t.files.save_failure.clear();
  EXPECT_EQ(t.run(5), "");
  EXPECT_NE(t.files.files.at(kFile), earlier);
}

}  // namespace
}  // namespace cunicolaria
