// From a parsed command to one routine: the four keys, the object condition,
// dispatch; then the core commands and the turn start that follows every command.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "story/world_numbers.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

using testing::GameHarness;
using testing::Typed;

// One resolution case. moved overrides the starting place of some objects: 0 is carried, a
// positive number is the room the object lies in, a negative one the room it is fixed in. The
// reply is either a message or, when a routine was reached, the probe's bracketed routine number.
struct ResolutionCase {
  std::string what;
  int room;
  std::vector<std::pair<int, int>> moved;  // object, location
  std::string line;
  std::string reply;
};

// With probes bound to the routines, the reply shows which table entry won. LASCIA PETIZIONE
// reaches 37 in room 13, which has its own entry for that noun, but 8 in room 6; LASCIA OROLOGIO
// in room 6 has no exact entry either and falls through to 3.
TEST(ResolutionTest, TheMostSpecificKeyInTheTableRunsItsRoutine) {
  // An entry whose object condition fails ends the search instead of giving way to a broader key.
  // LASCIA BUONO in room 21 without the ticket answers "Qui non ne vedo.", although the any-room
  // drop, routine 3, has no condition and would have accepted it.
  const std::vector<ResolutionCase> cases = {
      {"a room's own entry", 1, {}, "N", "[12]\n"},
      {"no entry of the room: any room", 3, {}, "N", "[1]\n"},
      {"the room's exact noun", 13, {}, "LASCIA PETIZIONE", "[37]\n"},
      {"exact noun over any noun", 6, {}, "LASCIA PETIZIONE", "[8]\n"},
      {"any noun", 6, {}, "LASCIA OROLOGIO", "[3]\n"},
      {"the room's no-noun entry over the any-room one", 28, {}, "GIOCA", "[98]\n"},
      {"the any-room no-noun entry", 11, {}, "GIOCA", "[103]\n"},
      {"object carried", 11, {{kManual, 0}}, "PRENDI LIBRO", "[2]\n"},
      {"object lying here", 22, {}, "PRENDI LIBRO", "[2]\n"},
      {"object elsewhere", 11, {}, "PRENDI LIBRO", "Qui non ne vedo.\n"},
      {"a failed condition stops the search", 21, {}, "LASCIA BUONO", "Qui non ne vedo.\n"},
      {"the room's conditional entry", 21, {{kMealTicket, 0}}, "LASCIA BUONO", "[49]\n"},
      {"no noun: no condition", 11, {}, "ESAMINA", "[4]\n"},
      {"exact noun with condition", 11, {{kManual, 11}}, "ESAMINA LIBRO", "[35]\n"},
      {"a synonym reaches the same key", 11, {{kManual, 11}}, "LEGGI MANUALE", "[35]\n"},
      {"any noun with condition", 11, {}, "ESAMINA FONTANA", "[4]\n"},
      {"any noun with condition, nothing here", 11, {}, "ESAMINA GATTO", "Qui non ne vedo.\n"},
      {"the room's cat", 2, {{kCat, 2}}, "PRENDI GATTO", "[21]\n"},
      {"the room's cat, absent", 2, {}, "PRENDI GATTO", "Qui non ne vedo.\n"},
      {"the cat anywhere else", 11, {{kCat, 11}}, "PRENDI GATTO", "[2]\n"},
      {"none of the four keys", 6, {}, "CONSOLA BAMBINA", "- Non capisco.\n"},
      {"a verb with no entry at all", 11, {}, "IL LIBRO", "- Non capisco.\n"},
      {"a direction with a noun", 11, {}, "N LIBRO", "- Non capisco.\n"},
      {"carried counts in every room", 36, {}, "ESAMINA OROLOGIO", "[31]\n"},
      {"fixed objects are present", 20, {}, "PARLA ASSISTENTE", "[36]\n"},
      {"not in play is never found",
       11,
       {{kRomolo, kNotInPlay}},
       "PARLA ROMOLO",
       "Qui non ne vedo.\n"},
      {"nor in room 99's sense", 11, {{kStone, kNotInPlay}}, "LANCIA SASSO", "Qui non ne vedo.\n"},
      {"the stone's own throw", 9, {}, "LANCIA SASSO", "[51]\n"},
      {"any throw", 41, {}, "LANCIA ELASTICO", "[27]\n"},
      {"no condition on the any-room drop", 11, {{kRubberBand, 41}}, "LASCIA ELASTICO", "[3]\n"},
      {"the petition's own entry, carried or not",
       11,
       {{kPetition, 5}},
       "LASCIA PETIZIONE",
       "[8]\n"},
  };
  for (const ResolutionCase& c : cases) {
    SCOPED_TRACE(c.what + ": " + c.line + " in room " + std::to_string(c.room));
    // A new game for each case keeps the objects moved by one from leaking into the next.
    GameHarness h(testing::probes());
    h.game.state.room = c.room;
    for (const auto& [object, where] : c.moved) h.game.location(object) = where;
    // Copied after the setup, so the comparison covers the command alone. The object found is kept
    // in game.command, outside State, and so does not disturb the equality.
    const State before = h.game.state;
    EXPECT_EQ(h.type(c.line).reply, c.reply);
    EXPECT_EQ(h.game.state, before);  // resolution itself changes nothing
  }
}

// Several objects can share a noun, and the lowest table index that is carried or present wins.
// One game runs through the whole test on purpose, because the later checks depend on the index
// left by earlier commands.
TEST(ResolutionTest, TheObjectIsTheFirstAccessibleOneWithTheNoun) {
  GameHarness h(testing::probes());
  h.game.state.room = 19;  // the notices 38 and 40 come first, but only 43 is here
  EXPECT_EQ(h.type("ESAMINA AVVISO").reply, "[100]\n");
  EXPECT_EQ(h.game.command.object_index, 43);
  h.game.state.room = 28;
  h.type("GUARDA CARTELLO");
  EXPECT_EQ(h.game.command.object_index, 40);
  h.game.location(kCanteenNotice) = 0;  // carried, it comes first everywhere
  h.type("GUARDA CARTELLO");
  EXPECT_EQ(h.game.command.object_index, 38);
  h.type("PRENDI XYZ");  // a rejected line reaches no resolution
  EXPECT_EQ(h.game.command.object_index, 38);
  h.type("ESAMINA");  // nor does a command without a noun change it
  EXPECT_EQ(h.game.command.object_index, 38);
  // The manual is in room 22 and the player in 28, so the search fails and stores 0. A failed
  // search thus overwrites the old index, while a command without a noun leaves it alone.
  h.type("PRENDI LIBRO");
  EXPECT_EQ(h.game.command.object_index, 0);
}

// The number is printed with a sign column in front and a blank behind, hence " 109 " but "-2 ".
// The pairs 120 and 121, and 0 and -2, pin both ends of the range. Binding a routine to slot 109
// or 120 would change what this test expects.
TEST(ResolutionTest, DispatchRunsSlotsOneTo120AndReportsAnyOtherNumber) {
  GameHarness h;  // the real story: unbuilt slots print their own number
  const std::vector<std::pair<int, std::string>> cases = {
      {109, " 109 \n"}, {120, " 120 \n"}, {121, " 121  ???\n"}, {0, " 0  ???\n"}, {-2, "-2  ???\n"},
  };
  for (const auto& [routine, printed] : cases) {
    h.out.text.clear();
    h.game.dispatch(routine);
    EXPECT_EQ(h.out.text, printed) << routine;
  }
}

// The core commands, with the real story bound.
struct CoreCase {
  std::string what;
  int room;
  std::string line;
  std::string reply;
  int room_after;
  std::vector<std::pair<int, int>> locations_after;
};

TEST(CoreCommandsTest, MoveTakeDropLookPush) {
  // The fountain, object 6, is stored as -11: present in room 11, yet refused by PRENDI. Taking
  // the manual turns its 22 into 0, and dropping the watch turns 0 into 11. Drop has no presence
  // condition in the table, so its routine itself must tell carried from merely lying here, as
  // with the manual in room 22.
  const std::vector<CoreCase> cases = {
      {"south from the square", 11, "S", "", 3, {}},
      {"down is B", 11, "B", "", 18, {}},
      {"up is A", 11, "A", "", 7, {}},
      {"the booth and back", 9, "SUD", "", 42, {}},
      {"west", 11, "O", "", 14, {}},
      {"no exit at all", 13, "N", "Di li' non puoi andare.\n", 13, {}},
      {"only down from the dean", 13, "B", "", 12, {}},
      {"a fixed object", 11, "PRENDI FONTANA", "Non e' possibile.\n", 11, {{6, -11}}},
      {"already carried", 11, "PRENDI PETIZIONE", "Gia' fatto.\n", 11, {{kPetition, 0}}},
      {"not here", 11, "PRENDI LIBRO", "Qui non ne vedo.\n", 11, {{kManual, 22}}},
      {"taken", 22, "PRENDI LIBRO", "Fatto.\n", 22, {{kManual, 0}}},
      {"dropped where you are", 11, "LASCIA OROLOGIO", "Fatto.\n", 11, {{kWatch, 11}}},
      {"lying here is not carried", 22, "LASCIA LIBRO", "Non ce l'hai.\n", 22, {{kManual, 22}}},
      {"a noun no object has", 11, "LASCIA ORA", "Non ce l'hai.\n", 11, {}},
      {"nothing to look at", 11, "ESAMINA FONTANA", "Non noto nulla di particolare.\n", 11, {}},
      {"nothing to look at, no noun", 11, "GUARDA", "Non noto nulla di particolare.\n", 11, {}},
      {"pushing", 11, "SPINGI FONTANA", "Insomma, che stai cercando di fare?\n", 11, {{6, -11}}},
      {"throwing",
       41,
       "TIRA L'ELASTICO",
       "Insomma, che stai cercando di fare?\n",
       41,
       {{kRubberBand, 41}}},
  };
  for (const CoreCase& c : cases) {
    SCOPED_TRACE(c.what + ": " + c.line);
    GameHarness h;
    h.game.state.room = c.room;
    // A successful move has an empty reply, since describing the new room belongs to turn_start.
    EXPECT_EQ(h.type(c.line).reply, c.reply);
    EXPECT_EQ(h.game.state.room, c.room_after);
    for (const auto& [object, where] : c.locations_after) EXPECT_EQ(h.game.location(object), where);
  }
}

TEST(CoreCommandsTest, EveryExitLeadsWhereTheRoomTableSays) {
  GameHarness h;
  // The order matches the exit fields in the room table, and position plus one is the direction
  // number used in the pairs below: {12, 3} is east from room 12. A room given its own entry for a
  // direction needs a pair there too, or the exit check will meet that entry's routine instead.
  const char* directions[] = {"N", "S", "E", "O", "A", "B"};
  // Rooms whose own entries take a direction before the exits do.
  const std::vector<std::pair<int, int>> intercepted = {{1, 1},  {7, 1},  {10, 4},
                                                        {11, 1}, {12, 3}, {21, 4}};
  for (int r = 1; r <= h.game.tables.room_count; ++r) {
    const std::string& exits = h.game.tables.room(r).exits;
    for (int d = 1; d <= 6; ++d) {
      if (std::find(intercepted.begin(), intercepted.end(), std::pair{r, d}) != intercepted.end())
        continue;
      // Set again for each direction, because a successful move has just taken the player
      // elsewhere.
      h.game.state.room = r;
      const Typed t = h.type(directions[d - 1]);
      // Each exit is two digits, so east, direction 3, is read from offset 4. "00" means no exit,
      // and the player must then stay in room r.
      const int target = std::stoi(exits.substr(2 * static_cast<std::size_t>(d - 1), 2));
      EXPECT_EQ(h.game.state.room, target == 0 ? r : target)
          << "room " << r << " " << directions[d - 1];
      EXPECT_EQ(t.reply, target == 0 ? "Di li' non puoi andare.\n" : "");
    }
  }
}

TEST(CoreCommandsTest, TheInventoryListsWhatIsCarriedInTableOrder) {
  GameHarness h;
  EXPECT_EQ(h.type("INVENTARIO").reply,
            "Possiedi:\n\n"
            "- una petizione.\n"
            "- un biglietto del tram.\n"
            "- una moneta da 200 lire del 1979.\n"
            "- il tuo tesserino d'identificazione.\n"
            "- duemila lire in biglietti da mille.\n"
            "- un orologio da polso a lancette.\n");
  // Rooms are numbered from 1, so 0 stands for no room: after the inventory, none counts as shown.
  EXPECT_EQ(h.game.state.shown_room, 0);
  for (int k = 1; k <= h.game.tables.object_count; ++k) {
    if (h.game.carried(k)) h.game.location(k) = 11;
  }
  // With every carried object put down, the heading is still printed, with nothing under it.
  EXPECT_EQ(h.type("GUARDA TASCHE").reply, "Possiedi:\n\n");
}

// The turn start and the timers, with probe events that show when they run.
std::vector<std::pair<int, int>> events;  // timer, value seen
// One function is made per timer, so each knows its own number although it receives only the game.
// What it saw goes to the shared list above.
template <int T>
void record_event(Game& g) {
  // The leading 0 fills the unused index so that T can select its timer directly.
  const int values[] = {
      0, g.state.timer_1, g.state.timer_2, g.state.timer_3, g.state.timer_4, g.state.timer_5};
  events.emplace_back(T, values[T]);
  g.say("<" + std::to_string(T) + ">");
  if (T == 2 && values[T] == 1) g.state.timer_4 = 1;  // starts a later timer in the same pass
}

StoryBindings timed_story() {
  StoryBindings b = testing::probes();
  // Timers count from 1, so slot 0 stays empty.
  b.timer_events = {nullptr,         record_event<1>, record_event<2>,
                    record_event<3>, record_event<4>, record_event<5>};
  return b;
}

// Each running timer is decremented first and its event then sees the new value, down to and
// including 0. Timers are handled in ascending order, which lets event 2 start timer 4 within the
// same pass.
TEST(TurnTest, TheTurnStartDescribesListsAndThenTicksTheTimers) {
  const StoryBindings story = timed_story();
  GameHarness h(story);
  // The list outlives a single test run, so a repeated run would otherwise start with old entries.
  events.clear();
  h.game.state.timer_2 = 2;
  h.game.state.timer_3 = 3;
  h.game.location(kWatch) = 11;  // arrived later, listed after the fountain by table order
  h.game.location(kStone) = 11;
  h.game.turn_start();
  EXPECT_EQ(h.out.text,
            "\nSei su un bello spiazzo con delle panchine.\n"
            "Vedo una gorgogliante fontanella.\n"
            "Vedo un sasso.\n"
            "Vedo un orologio da polso a lancette.\n"
            "<2>\n<3>\n<4>\n\n\n");
  EXPECT_EQ(h.game.state.shown_room, 11);
  h.game.turn_start();
  h.game.turn_start();
  h.game.turn_start();
  // First turn: timer 2 goes from 2 to 1 and sets timer 4 to 1, timer 3 drops to 2, and timer 4
  // reaches 0 at once. The second turn gives {2, 0} and {3, 1}, the third {3, 0}. The fourth adds
  // nothing, since a timer at 0 neither fires nor goes negative.
  const std::vector<std::pair<int, int>> expected = {{2, 1}, {3, 2}, {4, 0},
                                                     {2, 0}, {3, 1}, {3, 0}};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(h.game.state.timer_2, 0);
  EXPECT_EQ(h.game.state.timer_3, 0);
  EXPECT_EQ(h.game.state.timer_4, 0);

  h.out.text.clear();
  // The watch and the stone stayed in room 11 and the timers have run out, so only the description
  // is left.
  h.game.state.room = 12;  // nothing here: no "Vedo " line
  h.game.turn_start();
  EXPECT_EQ(h.out.text, "\nSei nell'atrio della palazzina degli uffici.\n\n\n");
}

}  // namespace
}  // namespace cunicolaria
