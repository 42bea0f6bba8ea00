// The English world against the Italian one: the same rooms, exits, actions and
// objects under other words, every Italian word beside its English one reaching
// the same code, and the English commands that need more than two words.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/builtin_data.h"
#include "engine/loader.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

using testing::GameHarness;
using testing::Typed;

std::string english_world() {
  std::ifstream in(CUNICOLARIA_SOURCE_DIR "/data/en/cunicolaria.dat", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int code_of(const Tables& t, std::string_view word) {
  for (int i = 1; i <= t.word_count; ++i) {
    if (t.words[i].text == word) return t.words[i].code;
  }
  return 0;
}

TEST(EnglishWordsTest, TheEnglishWorldIsTheItalianOneInOtherWords) {
  const std::string data = english_world();
  const LoadedTables english = load_tables(data);
  const LoadedTables italian = load_tables(builtin_data());
  ASSERT_TRUE(english.error.empty()) << english.error.front() << english.error.back();
  const Tables& en = english.tables;
  const Tables& it = italian.tables;
  ASSERT_EQ(en.room_count, it.room_count);
  for (int r = 1; r <= it.room_count; ++r) {
    EXPECT_EQ(en.rooms[r].exits, it.rooms[r].exits) << "room " << r;
  }
  ASSERT_EQ(en.action_count, it.action_count);
  for (int a = 1; a <= it.action_count; ++a) {
    EXPECT_EQ(en.actions[a].key, it.actions[a].key) << "action " << a;
    EXPECT_EQ(en.actions[a].code, it.actions[a].code) << "action " << a;
  }
  ASSERT_EQ(en.object_count, it.object_count);
  for (int k = 1; k <= it.object_count; ++k) {
    EXPECT_EQ(en.objects[k].noun, it.objects[k].noun) << "object " << k;
    EXPECT_EQ(en.objects[k].initial_location, it.objects[k].initial_location) << "object " << k;
  }
  EXPECT_EQ(read_titles(data).size(), read_titles(builtin_data()).size());
  // Every code has its words in both, and English adds only the word FOR; the
  // words English reads by their own rules (GO, CALL, PHONE, TO) stand for theirs.
  std::set<int> it_codes, en_codes;
  for (int i = 1; i <= it.word_count; ++i) it_codes.insert(it.words[i].code);
  for (int i = 1; i <= en.word_count; ++i) en_codes.insert(plain_code(en.words[i].code));
  en_codes.erase(kNounFollows);
  EXPECT_EQ(en_codes, it_codes);
  // The edition's words are no vocabulary words, or they would not reach the edition.
  for (const char* edition_word : {"UNDO", "MAP", "HINT", "HINTS", "LANGUAGE"}) {
    EXPECT_EQ(code_of(en, edition_word), 0) << edition_word;
  }
}

TEST(EnglishWordsTest, EveryItalianWordHasAnEnglishOneOfTheSameCode) {
  struct Pair {
    const char* italian;
    const char* english;
  };
  const std::vector<Pair> pairs = {
      {"?", "?"},
      {"A", "U"},
      {"ACCAREZZA", "CARESS"},
      {"AGLI", "TO"},
      {"AI", "TO"},
      {"AIUTO", "HELP"},
      {"AL", "TO"},
      {"ALL", "TO"},
      {"ALLA", "TO"},
      {"ALLE", "TO"},
      {"ALLO", "TO"},
      {"ALTO", "UP"},
      {"APRI", "OPEN"},
      {"APRIBOTTIGLIE", "OPENER"},
      {"ASPETTA", "WAIT"},
      {"ASSISTENTE", "ASSISTANT"},
      {"AVVIA", "START"},
      {"AVVISO", "NOTICE"},
      {"B", "D"},
      {"BACIA", "KISS"},
      {"BAMBINA", "CHILD"},
      {"BARISTA", "BARMAN"},
      {"BASSO", "DOWN"},
      {"BASTA", "QUIT"},
      {"BEVI", "DRINK"},
      {"BIDELLO", "JANITOR"},
      {"BIGLIETTO", "TICKET"},
      {"BIMBA", "KID"},
      {"BUONO", "VOUCHER"},
      {"BUONO-PASTO", "MEAL"},
      {"BUSTA", "BAG"},
      {"CAREZZA", "PET"},
      {"CARTELLO", "POSTER"},
      {"CASSIERA", "CASHIER"},
      {"CENTRALINISTA", "OPERATOR"},
      {"CHIEDI", "ASK"},
      {"COL", "WITH"},
      {"COMPRA", "BUY"},
      {"COMPUTER", "COMPUTER"},
      {"CON", "WITH"},
      {"CONSOLA", "CONSOLE"},
      {"CONTA", "COUNT"},
      {"CORTESE", "COURTEOUS"},
      {"COSA", "I"},
      {"CREPA", "DIE"},
      {"CREPA!", "DIE!"},
      {"CRETINO", "IDIOT"},
      {"CRETINO!", "IDIOT!"},
      {"DENARO", "MONEY"},
      {"DESTRA", "RIGHT"},
      {"DISCHETTO", "DISK"},
      {"DISCO", "DISK"},
      {"DISK", "DISK"},
      {"DISTINTO", "DISTINGUISHED"},
      {"DRITTO", "STRAIGHT"},
      {"DUEMILA", "LIRE"},
      {"E", "E"},
      {"ELASTICO", "ELASTIC"},
      {"ESAMINA", "EXAMINE"},
      {"EST", "EAST"},
      {"FINE", "Q"},
      {"FIRMA", "SIGN"},
      {"FIRME", "SIGNATURES"},
      {"FLOPPY", "FLOPPY"},
      {"FLOPPY-DISK", "FLOPPY"},
      {"FOGLIETTO", "NOTE"},
      {"FOGLIO", "SHEET"},
      {"FONTANA", "FOUNTAIN"},
      {"FONTANELLA", "FOUNTAIN"},
      {"FUORICORSO", "STUDENT"},
      {"FUORISEDE", "OUT-OF-TOWNER"},
      {"GATTO", "CAT"},
      {"GETTONE", "TOKEN"},
      {"GIOCA", "PLAY"},
      {"GLI", "THE"},
      {"GUARDA", "LOOK"},
      {"HELP", "HELP"},
      {"I", "THE"},
      {"IL", "THE"},
      {"INFILA", "INSERT"},
      {"INSERISCI", "INSERT"},
      {"INVENTARIO", "INVENTORY"},
      {"L", "THE"},
      {"LA", "THE"},
      {"LANCIA", "THROW"},
      {"LASCIA", "DROP"},
      {"LE", "THE"},
      {"LEGGI", "READ"},
      {"LIBRO", "BOOK"},
      {"LO", "THE"},
      {"LOAD", "LOAD"},
      {"MANUALE", "MANUAL"},
      {"MEMBRO", "MEMBER"},
      {"MOLLA", "LEAVE"},
      {"MONETA", "COIN"},
      {"MOSTRA", "SHOW"},
      {"MUOVI", "MOVE"},
      {"N", "N"},
      {"NELLE", "IN"},
      {"NINA", "NINA"},
      {"NORD", "NORTH"},
      {"NUMERO", "ISSUE"},
      {"O", "W"},
      {"OFFRI", "OFFER"},
      {"ORA", "TIME"},
      {"OROLOGIO", "WATCH"},
      {"OSVALDO", "OSVALDO"},
      {"OVEST", "WEST"},
      {"PALLA", "BALL"},
      {"PALLONE", "FOOTBALL"},
      {"PARLA", "TALK"},
      {"PERDIGIORNO", "LAYABOUTS"},
      {"PETIZIONE", "PETITION"},
      {"POLIZIOTTO", "POLICEMAN"},
      {"PORGI", "HAND"},
      {"POSA", "PUT"},
      {"PRENDI", "TAKE"},
      {"PRESIDE", "DEAN"},
      {"PROFESSORE", "PROFESSOR"},
      {"PROGRAMMA", "PROGRAM"},
      {"QUALCOSA", "SOMETHING"},
      {"QUIT", "QUIT"},
      {"RAGAZZA", "GIRL"},
      {"RAGAZZINA", "GIRL"},
      {"RETICELLA", "NET"},
      {"RETINO", "NET"},
      {"RIPRENDI", "RESTORE"},
      {"RIVISTA", "MAGAZINE"},
      {"ROMOLO", "ROMOLO"},
      {"S", "S"},
      {"SACCHETTO", "BAG"},
      {"SALI", "UP"},
      {"SALVA", "SAVE"},
      {"SASSO", "STONE"},
      {"SAVE", "SAVE"},
      {"SCEMO", "STUPID"},
      {"SCEMO!", "STUPID!"},
      {"SCENDI", "DOWN"},
      {"SIEDI", "SIT"},
      {"SIEDITI", "SIT"},
      {"SIGNORE", "GENTLEMAN"},
      {"SINISTRA", "LEFT"},
      {"SMETTI", "STOP"},
      {"SOLDI", "MONEY"},
      {"SPEGNI", "SWITCH"},
      {"SPINGI", "PUSH"},
      {"STAPPABOTTIGLIE", "BOTTLE"},
      {"STUDENTI", "STUDENTS"},
      {"STUPIDO", "STUPID"},
      {"STUPIDO!", "STUPID!"},
      {"SUD", "SOUTH"},
      {"SVUOTA", "EMPTY"},
      {"TASCHE", "POCKETS"},
      {"TELEFONA", "CALL"},
      {"TELEFONO", "PHONE"},
      {"TESSERINO", "CARD"},
      {"THE", "SCARDAVILLA"},
      {"TIRA", "KICK"},
      {"UN", "A"},
      {"UNA", "A"},
      {"UNO", "AN"},
      {"USA", "USE"},
      {"VAFFANCULO", "BASTARD"},
      {"VAFFANCULO!", "BASTARD!"},
      {"VAI", "GO"},
      {"VERSO", "TO"},
      {"VUOTA", "EMPTY"},
      {"W", "W"},
      {"Z", "B"},
  };
  const std::string data = english_world();
  const Tables en = load_tables(data).tables;
  const Tables it = load_tables(builtin_data()).tables;
  std::set<std::string> listed;
  for (const Pair& p : pairs) {
    const int code = code_of(it, p.italian);
    EXPECT_NE(code, 0) << p.italian;
    EXPECT_EQ(plain_code(code_of(en, p.english)), code) << p.italian << " / " << p.english;
    listed.insert(p.italian);
  }
  for (int i = 1; i <= it.word_count; ++i) {
    EXPECT_TRUE(listed.contains(it.words[i].text)) << it.words[i].text << " has no English word";
  }
}

struct EnglishCase {
  std::string line;
  int verb;
  int noun;
};

// The words beyond verb and noun that English puts in a command: articles and
// prepositions skipped, UP of PICK UP and DOWN of SIT DOWN skipped as every
// direction after a verb, and FOR, after which the noun comes; GO with a
// direction is that direction, a call is made whoever it names (the noun
// dropped), and ASK ... TO SIGN asks for a signature.
TEST(EnglishWordsTest, EnglishCommandsComeDownToAVerbAndANoun) {
  const std::string data = english_world();
  const std::vector<EnglishCase> cases = {
      {"pick up the book", 8, 50},
      {"GET THE MEAL VOUCHER", 8, 42},
      {"look at the watch", 10, 46},
      {"X WATCH", 10, 46},
      {"look around", 10, 0},
      {"talk to the redhead", 27, 60},
      {"give the book to Osvaldo", 25, 50},
      {"show my ID card to the policeman", 25, 44},
      {"ask the policeman for a signature", 23, 66},
      {"ask him for a signature", 23, 66},
      {"ask for signatures", 23, 66},
      {"ask Nina for her signature", 23, 66},
      {"ask the students for their signatures", 23, 66},
      {"ask the operator for the token", 23, 40},
      {"ask the operator", 23, 76},
      {"insert the disk into the computer", 35, 47},
      {"switch off the computer", 36, 49},
      {"sit down", 96, 0},
      {"go", 97, 0},
      {"go north", 1, 0},
      {"walk up", 5, 0},
      {"go to the garden", 97, 0},
      {"use the phone", 22, 68},
      {"call Romolo", 24, 0},
      {"phone Romolo", 24, 0},
      {"phone", 24, 0},
      {"ask Nina to sign the petition", 23, 66},
      {"ask the policeman to sign", 23, 66},
      {"talk to Nina", 27, 80},
      {"drink water from the fountain", 28, 72},
      {"empty my pockets", 39, 95},
  };
  for (const EnglishCase& c : cases) {
    SCOPED_TRACE(c.line);
    GameHarness h(testing::probes(), data);
    h.type(c.line);
    EXPECT_EQ(h.game.command.verb, c.verb);
    EXPECT_EQ(h.game.command.noun, c.noun);
  }
}

struct RuleCase {
  bool english;
  int room;
  std::string line;
  std::string reply;  // with the probe routines a command shows "[n]"
};

// The English rules for GO, CALL, PHONE and TO come from English words' codes:
// the same Italian lines read as they always did. Z waits in English, as players
// of English games expect, and B (BOSS) hides the game; the Italian Z hides it.
// STUDENT is the eternal student in the garden, the out-of-towner has his word.
TEST(EnglishWordsTest, TheEnglishRulesReachTheirRoutinesAndLeaveItalianAlone) {
  const std::string data = english_world();
  const std::vector<RuleCase> cases = {
      {true, 11, "GO NORTH", "[75]\n"},
      {false, 11, "VAI NORD", "[105]\n"},
      {false, 11, "VAI A NORD", "[105]\n"},
      {true, 42, "CALL ROMOLO", "[40]\n"},
      {true, 42, "PHONE ROMOLO", "[40]\n"},
      {true, 42, "CALL THE TOKEN", "[40]\n"},
      {true, 42, "USE THE PHONE", "[40]\n"},
      {true, 27, "CALL NINA", "[39]\n"},
      {false, 42, "TELEFONA ROMOLO", "- Non capisco.\n"},
      {true, 28, "ASK THE PLAYERS TO SIGN", "[33]\n"},
      {true, 28, "ASK THEM TO SIGN THE PETITION", "[33]\n"},
      {false, 28, "CHIEDI FIRMA", "[33]\n"},
      {true, 11, "Z", "[59]\n"},
      {true, 11, "WAIT", "[59]\n"},
      {true, 11, "B", "[106]\n"},
      {true, 11, "BOSS", "[106]\n"},
      {false, 11, "Z", "[106]\n"},
      {false, 11, "ASPETTA", "[59]\n"},
      {true, 21, "TALK TO THE STUDENT", "[48]\n"},
      {true, 21, "TALK TO THE ETERNAL STUDENT", "[48]\n"},
      {true, 29, "TALK TO THE OUT-OF-TOWNER", "[30]\n"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.line);
    GameHarness h =
        c.english ? GameHarness(testing::probes(), data) : GameHarness(testing::probes());
    h.game.state.room = c.room;
    EXPECT_EQ(h.type(c.line).reply, c.reply);
  }
}

}  // namespace
}  // namespace cunicolaria
