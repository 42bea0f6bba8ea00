// The state's two formats outside the program, SITUAZ.SIT and the kept history,
// take and refuse the same values by the same range check, and give back byte for
// byte what they took.
#include "engine/state_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/builtin_data.h"
#include "engine/loader.h"

namespace cunicolaria {
namespace {

// A new game at its first prompt, as both formats would hold it.
State new_game(const Tables& tables) {
  State s;
  for (int k = 1; k <= tables.object_count; ++k) {
    s.location[static_cast<std::size_t>(k)] = tables.objects[k].initial_location;
  }
  s.room = 11;
  s.shown_room = 11;
  s.timer_1 = 299;
  s.timer_3 = 2;
  return s;
}

TEST(StateFormatsTest, BothFormatsTakeAndRefuseTheEdgesOfLocationsAndRoomsAlike) {
  const Tables tables = load_tables(builtin_data()).tables;
  const int objects = tables.object_count;
  const long rooms = tables.room_count;
  ASSERT_EQ(rooms, 42);
  struct Case {
    const char* what;
    long value;
    bool a_location;  // taken as object 1's location
    bool a_room;      // taken as the room the player is in
  };
  const std::vector<Case> cases = {
      {"0: carried, and no room", 0, true, false},
      {"the last room of the tables", rooms, true, true},
      {"one past the last room", rooms + 1, true, false},
      {"the last room a table can hold", kMaxRooms, true, false},
      {"fixed in the last room a table can hold", -kMaxRooms, true, false},
      {"one past what a table can hold", kMaxRooms + 1, false, false},
      {"fixed one past what a table can hold", -(kMaxRooms + 1), false, false},
      {"out of play", kNotInPlay, true, false},
  };
  for (const Case& c : cases) {
    for (const bool as_room : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (as_room ? ", as the room" : ", as a location"));
      const bool taken = as_room ? c.a_room : c.a_location;
      State state = new_game(tables);
      (as_room ? state.room : state.location[1]) = static_cast<int>(c.value);

      const std::string file = saved_game_text(state, objects);
      SavedGameRead read = read_saved_game(file, tables);
      if (taken) {
        ASSERT_EQ(read.problem, SavedGameRead::Problem::none);
        State restored = new_game(tables);
        put_saved_values(read.values, objects, restored);
        EXPECT_EQ(restored, state);
        EXPECT_EQ(saved_game_text(restored, objects), file);
      } else {
        ASSERT_EQ(read.problem, SavedGameRead::Problem::out_of_range);
        EXPECT_EQ(read.fault.kind, as_room ? StateFault::Kind::room : StateFault::Kind::location);
        EXPECT_EQ(read.fault.object, as_room ? 0 : 1);
        EXPECT_EQ(read.fault.value, c.value);
      }

      History history;
      history.record({state, 0});
      const std::string text = history_text(history, objects);
      const KeptHistory kept = read_history(text, tables);
      if (taken) {
        ASSERT_EQ(kept.refused, "");
        EXPECT_EQ(kept.history.latest().state, state);
        EXPECT_EQ(history_text(kept.history, objects), text);
      } else {
        EXPECT_EQ(kept.refused, "i dati non sono validi");
      }
    }
  }
}

}  // namespace
}  // namespace cunicolaria
