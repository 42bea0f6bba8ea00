// The command line: the input field, upper-casing, words and filler words, the
// verb and noun checks with their replies; and the other reads that share them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

using testing::GameHarness;
using testing::Typed;

// The UTF-8 bytes of U+FFFD. The reply prints it where the typed verb has a tab, while
// command.verb_word keeps the tab.
const std::string kReplacement = "\xEF\xBF\xBD";

struct ParseCase {
  std::string line;
  std::string verb_word;
  // 0 when there is no word or the vocabulary lacks it. A known word that is no verb keeps its
  // code, as LIBRO does with 50.
  int verb;
  std::string noun_word;
  int noun;
  std::string reply;  // with the probe routines a parsed command shows "[n]" or a resolution reply
};

// In room 11 at the start, with probe routines in every slot.
TEST(ParserTest, LinesGiveTheirVerbAndNounOrTheirReply) {
  // An apostrophe parts words as a blank does, so L'LIBRO is the filler L and then LIBRO; DELL is
  // no filler and is taken as the noun. In LASCIA N XYZ the search for a noun goes on past N to
  // XYZ. The verb replies have an order: no word left gives Beh ?, then an ending in RE is refused
  // even with a known code, such as SIGNORE with 85, and last comes the unknown verb.
  const std::vector<ParseCase> cases = {
      {"prendi libro", "PRENDI", 8, "LIBRO", 50, "Qui non ne vedo.\n"},
      {"PRENDI LIBRO", "PRENDI", 8, "LIBRO", 50, "Qui non ne vedo.\n"},
      {"PRENDI IL LIBRO", "PRENDI", 8, "LIBRO", 50, "Qui non ne vedo.\n"},
      {"PRENDI L'LIBRO", "PRENDI", 8, "LIBRO", 50, "Qui non ne vedo.\n"},
      {"esamina l'orologio", "ESAMINA", 10, "OROLOGIO", 46, "[31]\n"},
      {"GUARDA OROLOGIO", "GUARDA", 10, "OROLOGIO", 46, "[31]\n"},
      {"IL LIBRO", "LIBRO", 50, "", 0, "- Non capisco.\n"},
      {"VAI A NORD", "VAI", 97, "", 0, "[105]\n"},
      {"PARLA A ROMOLO", "PARLA", 27, "ROMOLO", 79, "Qui non ne vedo.\n"},
      {"N", "N", 1, "", 0, "[75]\n"},
      {"N N", "N", 1, "", 0, "[75]\n"},
      {"E", "E", 3, "", 0, "[1]\n"},
      {"   LA  E  ", "E", 3, "", 0, "[1]\n"},
      {"N LIBRO", "N", 1, "LIBRO", 50, "- Non capisco.\n"},
      {"PRENDI LIBRO, LASCIA PETIZIONE", "PRENDI", 8, "LIBRO", 50, "Qui non ne vedo.\n"},
      {"PRENDI LIBRO ROSSO", "PRENDI", 8, "LIBRO", 50, "Qui non ne vedo.\n"},
      {"CREPA!", "CREPA!", 37, "", 0, "[97]\n"},
      {"?", "?", 13, "", 0, "[7]\n"},
      {"PARLA PROFESSORE", "PARLA", 27, "PROFESSORE", 73, "Qui non ne vedo.\n"},
      // The field: a quoted text ends at its closing quote, or runs to the end.
      {"\"prendi libro\" lascia", "PRENDI", 8, "LIBRO", 50, "Qui non ne vedo.\n"},
      {" \t \"N, S", "N,", 0, "", 0, "Non conosco il verbo 'N,'.\n"},
      // The verb checks, in their order.
      {"'", "", 0, "", 0, "Beh ?\n"},
      {"IL", "", 0, "", 0, "Beh ?\n"},
      {"il l' la", "", 0, "", 0, "Beh ?\n"},
      {"ANDARE", "ANDARE", 0, "", 0, "Dammi del tu, per favore.\n"},
      {"PROFESSORE", "PROFESSORE", 73, "", 0, "Dammi del tu, per favore.\n"},
      {"IL PROFESSORE", "PROFESSORE", 73, "", 0, "Dammi del tu, per favore.\n"},
      {"SIGNORE LIBRO", "SIGNORE", 85, "", 0, "Dammi del tu, per favore.\n"},
      {"re", "RE", 0, "", 0, "Dammi del tu, per favore.\n"},
      {"R", "R", 0, "", 0, "Non conosco il verbo 'R'.\n"},
      {"XYZ LIBRO", "XYZ", 0, "", 0, "Non conosco il verbo 'XYZ'.\n"},
      {"D", "D", 0, "", 0, "Non conosco il verbo 'D'.\n"},
      {"U", "U", 0, "", 0, "Non conosco il verbo 'U'.\n"},
      {"CREPA!!", "CREPA!!", 0, "", 0, "Non conosco il verbo 'CREPA!!'.\n"},
      {"PRENDI\tLIBRO", "PRENDI\tLIBRO", 0, "", 0,
       "Non conosco il verbo 'PRENDI" + kReplacement + "LIBRO'.\n"},
      // The noun check.
      {"prendi xyz", "PRENDI", 8, "XYZ", 0, "Non conosco la parola 'XYZ'.\n"},
      {"PRENDI DELL'OROLOGIO", "PRENDI", 8, "DELL", 0, "Non conosco la parola 'DELL'.\n"},
      {"LASCIA N XYZ", "LASCIA", 9, "XYZ", 0, "Non conosco la parola 'XYZ'.\n"},
      // Upper-casing changes a-z and seven accented letters, nothing else.
      {"prendi é", "PRENDI", 8, "É", 0, "Non conosco la parola 'É'.\n"},
      {"prendi äöüñåç", "PRENDI", 8, "ÄÖÜÑÅÇ", 0, "Non conosco la parola 'ÄÖÜÑÅÇ'.\n"},
      {"prendi èàìòù", "PRENDI", 8, "èàìòù", 0, "Non conosco la parola 'èàìòù'.\n"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.line);
    // A new game for each line keeps the effects of one command out of the next.
    GameHarness h(testing::probes());
    const Typed t = h.type(c.line);
    // A refused command is still a turn; an empty field, tested below, is not.
    EXPECT_TRUE(t.turn);
    EXPECT_EQ(h.game.command.verb_word, c.verb_word);
    EXPECT_EQ(h.game.command.verb, c.verb);
    EXPECT_EQ(h.game.command.noun_word, c.noun_word);
    EXPECT_EQ(h.game.command.noun, c.noun);
    EXPECT_EQ(t.reply, c.reply);
  }
}

TEST(ParserTest, AnEmptyFieldPromptsAgainWithoutATurn) {
  // An unquoted comma ends the field, so nothing is left of ,PRENDI LIBRO. In the last line the
  // empty quotes are the whole field and N is ignored. A lone apostrophe differs: that field is
  // not empty, so it takes a turn and gets Beh ?.
  for (const std::string line : {"", "   ", "\t \t", "\"\"", ",PRENDI LIBRO", "  \"\" N"}) {
    SCOPED_TRACE(line);
    GameHarness h(testing::probes());
    const Typed t = h.type(line);
    EXPECT_FALSE(t.turn);
    EXPECT_EQ(t.screen.find('\n'), t.screen.size() - 1);  // the echo and nothing else
    EXPECT_EQ(t.screen.rfind("Cosa devo fare ? ", 0), 0u);
  }
}

TEST(ParserTest, TheCommandLineIsTheFieldUpperCasedAndAtMost255Characters) {
  GameHarness h(testing::probes());
  const Typed t = h.type("  prendi " + std::string(300, 'x'));
  // The limit counts the two leading blanks that the field drops: 255 less 2, less 7 for prendi
  // and its blank, leaves 246 of the 300 letters.
  EXPECT_EQ(h.game.command.line, "PRENDI " + std::string(246, 'X'));
  EXPECT_EQ(h.game.command.noun_word, std::string(246, 'X'));
  // The reply is longer than a line: it goes on over the next lines, none past column 80.
  std::string joined;
  std::size_t start = 0;
  // The reply has 23 + 246 + 2 = 271 characters, so it needs at least four lines of 80. Joined
  // without the line ends, the pieces must restore the sentence: wrapping neither drops nor adds a
  // character.
  for (std::size_t end; (end = t.reply.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u);
    joined += t.reply.substr(start, end - start);
  }
  EXPECT_EQ(joined, "Non conosco la parola '" + std::string(246, 'X') + "'.");
  EXPECT_EQ(start, t.reply.size());
}

TEST(ParserTest, EveryVocabularyWordIsFoundWithItsCode) {
  GameHarness h(testing::probes());
  const Tables& t = h.game.tables;
  ASSERT_EQ(t.word_count, 169);
  for (int i = 1; i <= t.word_count; ++i) {
    EXPECT_EQ(h.game.find_word(t.words[i].text), t.words[i].code) << t.words[i].text;
  }
  // 0 means no match. PRENDIRE must not match by its beginning, and prendi fails because find_word
  // takes its text as given; upper-casing happens before it.
  for (const std::string missing : {"", "CREPA!!", "AA", "ZZ", "!", "PRENDIRE", "prendi"}) {
    EXPECT_EQ(h.game.find_word(missing), 0) << missing;
  }
}

// press_space and ask_yes_no read the same keyboard.
TEST(ParserTest, OnlyTheSpaceBarEndsAWaitForTheSpaceBar) {
  GameHarness h(testing::probes());
  // The bytes C3 A8 are one key, è. Nothing typed in front of the blank ends the wait or shows in
  // the output.
  h.in.type("\n\rxS\t\xC3\xA8 N");
  h.game.press_space();
  EXPECT_EQ(h.out.text, "\n- Premi <spazio> per continuare -\n\n");
  EXPECT_EQ(h.screen.read_key(), "N");  // nothing after the space was taken
}

TEST(ParserTest, YesOrNoIsTheFirstCharacterOfTheAnswerField) {
  struct Case {
    std::string answers;
    bool yes;
    int questions;
  };
  // The case of the letter does not matter, and nein counts as no. Another first character or an
  // empty field repeats the question: in the case with three lines, "" and , si are both empty,
  // and n answers the third question.
  const std::vector<Case> cases = {
      {"si\n", true, 1},
      {"S\n", true, 1},
      {"sì\n", true, 1},
      {"   s\n", true, 1},
      {"no\n", false, 1},
      {"N\n", false, 1},
      {"nein\n", false, 1},
      {"forse\nx\n\nsi\n", true, 4},
      {"\"\"\n, si\n n\n", false, 3},
      {"\"si\n", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    GameHarness h(testing::probes());
    h.in.type(c.answers);
    EXPECT_EQ(h.game.ask_yes_no("Vuoi giocare ancora"), c.yes);
    int questions = 0;
    // Moving pos one past a match keeps the next search from finding the same question again.
    for (std::size_t pos = 0;
         (pos = h.out.text.find("Vuoi giocare ancora ? ", pos)) != std::string::npos; ++pos) {
      ++questions;
    }
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(h.out.text.rfind("Vuoi giocare ancora ? ", 0), 0u);
    EXPECT_EQ(h.out.text.back(), '\n');
  }
}

}  // namespace
}  // namespace cunicolaria
