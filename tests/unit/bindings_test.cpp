// The routine table against the data and against itself: every routine the action
// table names and every timer has its function, and no two files claim one slot,
// since a later binder would silently win.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "story/story.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

using testing::GameHarness;

// Which files bound each slot, and with what.
struct Claims {
  std::map<int, std::vector<std::string>> routines, timers;
  std::vector<std::string> introduction;
};

Claims claims_of_every_binder() {
  Claims c;
  for (const StoryBinder& binder : story_binders()) {
    StoryBindings alone;
    binder.bind(alone);
    for (int n = 0; n <= kMaxRoutine; ++n) {
      if (alone.routines[static_cast<std::size_t>(n)]) c.routines[n].push_back(binder.file);
    }
    for (int n = 0; n <= kTimers; ++n) {
      if (alone.timer_events[static_cast<std::size_t>(n)]) c.timers[n].push_back(binder.file);
    }
    if (alone.introduction) c.introduction.push_back(binder.file);
  }
  return c;
}

std::string joined(const std::vector<std::string>& files) {
  std::string s;
  for (const std::string& f : files) s += (s.empty() ? "" : ", ") + f;
  return s;
}

TEST(BindingsTest, NoTwoFilesClaimTheSameSlot) {
  const Claims c = claims_of_every_binder();
  for (const auto& [n, files] : c.routines) {
    EXPECT_EQ(files.size(), 1u) << "routine " << n << " is bound by " << joined(files);
  }
  for (const auto& [n, files] : c.timers) {
    EXPECT_EQ(files.size(), 1u) << "timer " << n << " is bound by " << joined(files);
  }
  EXPECT_EQ(c.introduction.size(), 1u) << "the introduction is bound by " << joined(c.introduction);
  EXPECT_EQ(c.routines.count(0), 0u) << "slot 0 is never a routine";
  EXPECT_EQ(c.timers.count(0), 0u) << "slot 0 is never a timer";
}

// Whatever order the binders run in, each file's routines are the ones the game
// reaches by their numbers, and the game reaches no routine that no file owns.
TEST(BindingsTest, EverySlotHoldsTheRoutineOfTheFileThatOwnsIt) {
  const StoryBindings& game = story_bindings();
  StoryBindings owned;
  for (const StoryBinder& binder : story_binders()) {
    StoryBindings alone;
    binder.bind(alone);
    for (std::size_t n = 0; n < alone.routines.size(); ++n) {
      if (!alone.routines[n]) continue;
      owned.routines[n] = alone.routines[n];
      EXPECT_EQ(game.routines[n], alone.routines[n])
          << "routine " << n << " of " << binder.file << " is not the one the game runs";
    }
    for (std::size_t n = 0; n < alone.timer_events.size(); ++n) {
      if (!alone.timer_events[n]) continue;
      owned.timer_events[n] = alone.timer_events[n];
      EXPECT_EQ(game.timer_events[n], alone.timer_events[n])
          << "timer " << n << " of " << binder.file << " is not the one the game runs";
    }
    if (alone.introduction) {
      owned.introduction = alone.introduction;
      EXPECT_EQ(game.introduction, alone.introduction)
          << "the introduction of " << binder.file << " is not the one the game runs";
    }
  }
  for (std::size_t n = 0; n < game.routines.size(); ++n) {
    EXPECT_TRUE(!game.routines[n] || owned.routines[n]) << "routine " << n << " has no file";
  }
  for (std::size_t n = 0; n < game.timer_events.size(); ++n) {
    EXPECT_TRUE(!game.timer_events[n] || owned.timer_events[n]) << "timer " << n << " has no file";
  }
  EXPECT_TRUE(!game.introduction || owned.introduction) << "the introduction has no file";
  // Built once: every game of a run is bound to the same table.
  EXPECT_EQ(&story_bindings(), &game);
}

TEST(BindingsTest, EveryRoutineOfTheActionTableAndEveryTimerIsBound) {
  GameHarness h;
  const StoryBindings& story = story_bindings();
  const Tables& t = h.game.tables;
  ASSERT_GT(t.action_count, 0);
  for (int i = 1; i <= t.action_count; ++i) {
    const ActionEntry& entry = t.actions[static_cast<std::size_t>(i)];
    const int routine = std::abs(entry.code);
    ASSERT_GE(routine, 1) << "action key " << entry.key;
    ASSERT_LE(routine, kMaxRoutine) << "action key " << entry.key;
    EXPECT_TRUE(story.routines[static_cast<std::size_t>(routine)])
        << "routine " << routine << " of action key " << entry.key << " is not bound";
  }
  // The magazine's pages, which only routine 82 reaches.
  for (int routine : {76, 77, 78}) {
    EXPECT_TRUE(story.routines[static_cast<std::size_t>(routine)]) << "routine " << routine;
  }
  for (int n = 1; n <= kTimers; ++n) {
    EXPECT_TRUE(story.timer_events[static_cast<std::size_t>(n)])
        << "timer " << n << " is not bound";
  }
  EXPECT_TRUE(story.introduction);
}

}  // namespace
}  // namespace cunicolaria
