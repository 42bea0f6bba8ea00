// SUGGERIMENTO's solution on the longest way a map can hold: the commands it
// lists are the route's own, in its order, also where the route takes more
// commands than a solution holds.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/utf8.h"
#include "game_harness.h"
#include "story/hints.h"
#include "story/world_numbers.h"

namespace cunicolaria {
namespace {

constexpr int kPhoneBooth = 42;  // where the solution types TELEFONA

TEST(HintRoutesTest, AWayAsLongAsTheMapListsItsCommandsInOrder) {
  testing::GameHarness t{testing::AtFirstPrompt{}};
  Game& g = t.game;
  // Every room in one line, north to the next and south to the one before: the
  // phone booth at the far end, the token lying one room after the street.
  const int rooms = g.tables.room_count;
  const auto way = static_cast<std::size_t>(rooms - 2);  // from the booth to the token
  ASSERT_EQ(kPhoneBooth, rooms);
  for (int r = 1; r <= rooms; ++r) {
    const auto field = [](int to) { return std::string(to < 10 ? "0" : "") + std::to_string(to); };
    g.tables.rooms[static_cast<std::size_t>(r)].exits =
        field(r < rooms ? r + 1 : 0) + field(r - 1) + "00000000";
  }
  g.state.room = kPhoneBooth;
  g.state.location[kToken] = 2;

  std::size_t call = puzzles().size();
  for (const Puzzle& p : puzzles()) {
    if (std::string_view(p.id) == "telefonata") call = p.index;
  }
  ASSERT_LT(call, puzzles().size());
  const std::vector<std::string> lines = hint_level(g, call, 3);
  for (const std::string& line : lines) EXPECT_LE(utf8::length(line), 79u) << line;

  // Down the line to the token, then back up to the booth: 82 commands.
  std::vector<std::string> route(way, "S");
  route.emplace_back("PRENDI GETTONE");
  route.insert(route.end(), way, "N");
  route.emplace_back("TELEFONA");
  const std::vector<std::string> listed = commands_in(lines);
  ASSERT_GT(listed.size(), way) << "not even the way to the token";
  ASSERT_LE(listed.size(), route.size());
  route.resize(listed.size());
  EXPECT_EQ(listed, route);
}

}  // namespace
}  // namespace cunicolaria
