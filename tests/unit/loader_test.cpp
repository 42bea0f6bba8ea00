// Loading the tables from a data text: the stored form, the order checks and
// their messages, and the data that must stop the program instead of a game.
#include "engine/loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/session.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

// A small data text, assembled from its five sections; each entry is one record.
struct DataText {
  // The defaults load as they stand: words and action keys ascend, and the object's location 1 is
  // the single room. A test replaces the section it is about and leaves the rest valid.
  std::vector<std::string> titles = {"\"\"", "\"UNA PROVA\""};
  std::vector<std::string> words = {"\"N\",1", "\"PRENDI\",8", "\"SASSO\",54"};
  std::vector<std::string> rooms = {"\"in una stanza\",\"000000000000\""};
  std::vector<std::string> actions = {"100,1", "899,-2"};
  std::vector<std::string> objects = {"\"un sasso\",54,1"};

  // Writes the records of a section and then its marker, a quoted text in a record of its own. The
  // words section becomes "N",1 then "PRENDI",8 then "SASSO",54 then "FD", with line_end after
  // each. The order of the sections is fixed.
  std::string text(const std::string& line_end = "\n") const {
    std::string t;
    auto section = [&](const std::vector<std::string>& records, const char* marker) {
      for (const std::string& r : records) t += r + line_end;
      t += std::string("\"") + marker + "\"" + line_end;
    };
    section(titles, "FineTitoli");
    section(words, "FD");
    section(rooms, "FM");
    section(actions, "FA");
    section(objects, "FO");
    return t;
  }
};

// Only the tables, with no console: the error line's items joined, empty when taken.
std::string error_of(const LoadedTables& load) {
  std::string line;
  for (const std::string& item : load.error) line += item;
  return line;
}

// The whole program on this data, with the real story and three presses of the space bar.
struct Program {
  // The program runs to its end inside the constructor, so a test can read status and out.text
  // straight away. The console is built from in, out and files, which must stay declared before
  // it: members are constructed in declaration order.
  explicit Program(const std::string& data) { status = play(console, story_bindings(), data); }
  StringInput in{"   N\n"};
  StringOutput out;
  MemoryFiles files;
  PlainConsole console{in, out, files};
  int status = -1;
};

// Refused and accepted loads both begin with this; the error line or an empty line follows. It
// holds two line ends, so searches for the end of the error line start at kLoading.size().
const std::string kLoading = "\f\nUn attimo di pazienza...\n";

TEST(LoaderTest, AnOrderErrorPrintsItsLineAndNoGameStarts) {
  struct Case {
    std::string what;
    std::vector<std::string> words;
    std::vector<std::string> actions;
    std::string message;
  };
  const DataText good;
  // The message puts the later entry first: keys 100, 899, 200 fail at the pair 899, 200 and give
  // 200 <= 899. A key prints with a blank after it and a blank or minus sign before it, hence the
  // double blanks around 200; words print bare. In A, C, B, A the pair C, B stops the check, so B,
  // A is not reported.
  const std::vector<Case> cases = {
      {"two words swapped", {"\"S\",2", "\"N\",1"}, good.actions, "Errore: N <= S"},
      {"two words equal", {"\"N\",1", "\"N\",1"}, good.actions, "Errore: N <= N"},
      {"a word after a longer one it begins",
       {"\"NORD\",1", "\"N\",1"},
       good.actions,
       "Errore: N <= NORD"},
      {"the first wrong pair only",
       {"\"A\",5", "\"C\",7", "\"B\",8", "\"A\",9"},
       good.actions,
       "Errore: B <= C"},
      {"two keys swapped", good.words, {"100,1", "899,-2", "200,1"}, "Errore:  200  <=  899 "},
      {"two keys equal", good.words, {"100,1", "100,2"}, "Errore:  100  <=  100 "},
      {"a negative key", good.words, {"100,1", "-5,2"}, "Errore: -5  <=  100 "},
      {"both tables: words first", {"\"S\",2", "\"N\",1"}, {"200,1", "100,1"}, "Errore: N <= S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataText data;
    data.words = c.words;
    data.actions = c.actions;
    const Program run(data.text());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.text, kLoading + c.message + "\n");
    EXPECT_EQ(run.out.text.find("Sei "), std::string::npos);
  }
}

TEST(LoaderTest, TablesInOrderLoad) {
  struct Case {
    std::string what;
    std::vector<std::string> words;
    std::vector<std::string> actions;
  };
  // A single entry has no pair to compare. In the last case the first bytes are 63, 90 and 195; as
  // signed characters the 195 would be -61 and sort before the others. A negative key is accepted
  // when it stands first.
  const std::vector<Case> cases = {
      {"one entry each", {"\"ZZZ\",9"}, {"422400,-108"}},
      {"the shorter word first", {"\"CREPA\",37", "\"CREPA!\",37"}, {"100,1", "101,1"}},
      {"words compare by unsigned character code",
       {"\"?\",13", "\"Z\",94", "\"\xC3\x89\",40"},
       {"-7,1", "0,1", "100,1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataText data;
    data.words = c.words;
    data.actions = c.actions;
    const LoadedTables load = load_tables(data.text());
    EXPECT_EQ(error_of(load), "");
    EXPECT_EQ(load.tables.word_count, static_cast<int>(c.words.size()));
    EXPECT_EQ(load.tables.action_count, static_cast<int>(c.actions.size()));
  }
}

TEST(LoaderTest, ItemsAreReadAsTheStoredFormWritesThem) {
  DataText data;
  // The six items N, 1, PRENDI, 8, SASSO, 54 are paired in sequence: a line end separates items
  // just as a comma does.
  data.words = {"\"N\",1,\"PRENDI\"", "8,\"SASSO\"", "\t54  "};  // records across lines
  // Blanks and tabs on either side of a comma, before and after texts and numbers.
  data.rooms = {"\"\", \t\"000000000001\" ,\t\"in un'aula, al buio\"\t, \"010000000000\""};
  // A number may be quoted and may have leading zeros: "0100" is key 100.
  data.actions = {"\"0100\",01", "899 , -2"};
  // The third item is the location. 07 and 09 must give 7 and 9, so a leading zero does not mean
  // octal. -99 and 0 are the stored forms of kNotInPlay and kCarried.
  data.objects = {"\"un sasso\",\t54, \"07\"", "\"una busta\" ,57\t,\t-04", "\"un gatto\",65,-99",
                  "\"un libro\",50,0", "\"una palla\",53,09"};
  // The one string above holds two rooms, so eight strings make nine rooms, enough for the object
  // locations 7, -4 and 9.
  data.rooms.resize(8, "\"in un corridoio\",\"000000000000\"");
  for (const std::string line_end : {"\n", "\r", "\r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(line_end));
    const LoadedTables load = load_tables(data.text(line_end));
    ASSERT_EQ(error_of(load), "");
    const Tables& t = load.tables;
    EXPECT_EQ(t.word_count, 3);
    EXPECT_EQ(t.words[2].text, "PRENDI");
    EXPECT_EQ(t.words[2].code, 8);
    EXPECT_EQ(t.words[3].code, 54);
    EXPECT_EQ(t.room_count, 9);
    EXPECT_EQ(t.rooms[1].description, "");
    EXPECT_EQ(t.rooms[2].description, "in un'aula, al buio");
    EXPECT_EQ(t.rooms[2].exits, "010000000000");
    EXPECT_EQ(t.action_count, 2);
    EXPECT_EQ(t.actions[1].key, 100);
    EXPECT_EQ(t.actions[1].code, 1);
    EXPECT_EQ(t.actions[2].key, 899);
    EXPECT_EQ(t.actions[2].code, -2);
    ASSERT_EQ(t.object_count, 5);
    // Entry 0 is filler, because the tables count from 1.
    const int expected[] = {0, 7, -4, kNotInPlay, kCarried, 9};
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(t.objects[k].initial_location, expected[k]) << k;
    }
  }
}

// The format must hold exactly one %d, which receives 1 to count. For 7 the word format gives
// "W007",8: the padding keeps words ascending up to 999, where plain W10 would sort before W9. The
// action format turns 3 into key 300.
std::vector<std::string> numbered(const char* format, int count) {
  std::vector<std::string> records;
  for (int i = 1; i <= count; ++i) {
    char record[64];
    std::snprintf(record, sizeof record, format, i);
    records.push_back(record);
  }
  return records;
}

TEST(LoaderTest, EachTableTakesItsCapacityAndAStopComesBeforeOneMore) {
  struct Case {
    std::string what;
    std::vector<std::string> DataText::*section;
    const char* format;  // a record, numbered in ascending order
    int capacity;
    int Tables::*count;
  };
  const std::vector<Case> cases = {
      {"words", &DataText::words, "\"W%03d\",8", kMaxWords, &Tables::word_count},
      {"rooms", &DataText::rooms, "\"stanza %d\",\"000000000000\"", kMaxRooms, &Tables::room_count},
      {"actions", &DataText::actions, "%d00,1", kMaxActions, &Tables::action_count},
      {"objects", &DataText::objects, "\"oggetto %d\",54,1", kMaxObjects, &Tables::object_count},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataText full;
    full.*c.section = numbered(c.format, c.capacity);
    const LoadedTables load = load_tables(full.text());
    EXPECT_EQ(error_of(load), "");
    EXPECT_EQ(load.tables.*c.count, c.capacity);

    DataText over;
    // One record past the capacity, still in ascending order, so an order error is not what stops
    // the load.
    over.*c.section = numbered(c.format, c.capacity + 1);
    const Program run(over.text());
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.out.text.rfind(kLoading + "Errore: ", 0), 0u) << run.out.text;
    EXPECT_EQ(run.out.text.find('\n', kLoading.size()), run.out.text.size() - 1);  // one line
    EXPECT_EQ(run.out.text.find("Sei "), std::string::npos);
  }
}

TEST(LoaderTest, DataThatEndsTooSoonStops) {
  const std::string whole = DataText().text();
  std::vector<std::string> cut;
  // The text is cut just before a marker, so the section in front of it has its records but no
  // end.
  for (const char* marker : {"\"FineTitoli\"", "\"FD\"", "\"FM\"", "\"FA\"", "\"FO\""}) {
    cut.push_back(whole.substr(0, whole.find(marker)));
  }
  // Then come three other ends: an object without its third item, a text whose closing quote never
  // comes, and no data at all.
  cut.push_back(whole.substr(0, whole.find("\"un sasso\",54")) + "\"un sasso\",54");
  cut.push_back(whole.substr(0, whole.find("\"in una stanza\"")) + "\"in una stanza");
  cut.push_back("");
  for (const std::string& data : cut) {
    SCOPED_TRACE(data);
    const Program run(data);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.out.text.rfind(kLoading + "Errore: ", 0), 0u) << run.out.text;
    EXPECT_EQ(run.out.text.find('\n', kLoading.size()), run.out.text.size() - 1);
  }
}

TEST(LoaderTest, NumbersThatWouldLeadOutsideATableStop) {
  struct Case {
    std::string what;
    std::vector<std::string> DataText::*section;
    std::vector<std::string> records;
  };
  // The default section has one room, so 2 is the first number outside it. Exits are twelve
  // digits, two for a direction: in 000200000000 the second pair, south, leads to room 2.
  // Locations 2 and -2 both name room 2. The last case has thirteen digits, beyond a 32-bit
  // integer.
  const std::vector<Case> cases = {
      {"an exit to a room that is not there", &DataText::rooms, {"\"qui\",\"000200000000\""}},
      {"an exit text too short", &DataText::rooms, {"\"qui\",\"00000000000\""}},
      {"an exit text with a letter", &DataText::rooms, {"\"qui\",\"0000000000x0\""}},
      {"an object in a room that is not there", &DataText::objects, {"\"un sasso\",54,2"}},
      {"an object fixed in a room that is not there", &DataText::objects, {"\"un sasso\",54,-2"}},
      {"a code that is not a number", &DataText::words, {"\"N\",uno"}},
      {"a key that is not a number", &DataText::actions, {"\"cento\",1"}},
      {"a number with too many digits", &DataText::actions, {"1000000000000,1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataText data;
    data.*c.section = c.records;
    const Program run(data.text());
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.out.text.rfind(kLoading + "Errore: ", 0), 0u) << run.out.text;
    EXPECT_EQ(run.out.text.find("Sei "), std::string::npos);
  }
}

TEST(LoaderTest, AnImpossibleObjectLocationIsNamedAsTheSavedGameNamesIt) {
  DataText data;
  // The valid first object makes the number in the message 2, the object's place in the table; -51
  // is printed as stored, sign included.
  data.objects = {"\"un sasso\",54,1", "\"un altro sasso\",54,-51"};
  const Program run(data.text());
  EXPECT_EQ(run.out.text, kLoading + "Errore: l'oggetto 2 ha una posizione non valida (-51).\n");
}

TEST(LoaderTest, TheBuiltInDataLoadsComplete) {
  const LoadedTables load = load_tables(builtin_data());
  ASSERT_EQ(error_of(load), "");
  const Tables& t = load.tables;
  // Exact counts catch a record lost or added in the built-in data. The entries below are samples:
  // the exits 110006020004 are the pairs 11, 00, 06, 02, 00, 04, with 00 for no exit.
  EXPECT_EQ(t.word_count, 169);
  EXPECT_EQ(t.room_count, 42);
  EXPECT_EQ(t.action_count, 174);
  EXPECT_EQ(t.object_count, 43);
  EXPECT_EQ(t.rooms[13].exits, "000000000012");
  EXPECT_EQ(t.rooms[3].exits, "110006020004");
  EXPECT_EQ(t.actions[1].key, 100);
  EXPECT_EQ(t.actions[1].code, 1);
  EXPECT_EQ(t.actions[174].key, 422400);
  EXPECT_EQ(t.objects[9].initial_location, 7);
  EXPECT_EQ(t.objects[10].initial_location, 9);
  EXPECT_EQ(t.objects[21].initial_location, -4);
}

// The game's start-up around the loader: the loading line completed by an empty
// line, and every object where the table puts it.
TEST(LoaderTest, TheGameStartsFromTheLoadedTables) {
  StringInput in{""};
  StringOutput out;
  MemoryFiles files;
  PlainConsole console{in, out, files};
  Screen screen{console};
  // Probe routines stand in for the story, and load_tables is called directly instead of through
  // play, so the output can be compared right after loading.
  Game game(screen, testing::probes(), builtin_data());
  game.load_tables();
  EXPECT_EQ(out.text, kLoading + "\n");
  EXPECT_EQ(game.tables.object_count, 43);
  for (int k = 1; k <= game.tables.object_count; ++k) {
    EXPECT_EQ(game.state.location[k], game.tables.objects[k].initial_location) << k;
  }
}

}  // namespace
}  // namespace cunicolaria
