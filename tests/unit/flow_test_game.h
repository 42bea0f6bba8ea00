// A real game on an in-memory console and file store, brought to the first
// prompt of a new game, for the tests of the afternoon's flow.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/plain_console.h"
#include "console/screen.h"
#include "data/builtin_data.h"
#include "engine/game.h"
#include "story/story.h"
#include "tests/support/memory_files.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria::flow_test {

// A keyboard that the test can keep typing into.
using Keyboard = testing::TypedInput;

struct TestGame {
  explicit TestGame(const StoryBindings& bindings = story_bindings()) : story(bindings) {
    keyboard.type("   ");  // the title screen, the introduction's page, the first pause
    try {
      game.run();
    } catch (const EndOfInput&) {
      screen.end_open_line();  // the first prompt, left open
    }
    out.text.clear();
  }

  // Runs `step` with `keys` typed; returns what it printed. An ending is kept in
  // `ended`, as the session would have caught it.
  template <typename Step>
  std::string play(std::string_view keys, Step&& step) {
    keyboard.type(keys);
    ended.reset();
    try {
      step();
    } catch (const GameEnd& end) {
      ended = end.kind;
    }
    return take_output();
  }

  // Runs one routine with `keys` typed.
  std::string run(int routine, std::string_view keys = "") {
    return play(keys, [&] { game.dispatch(routine); });
  }

  // Types one command line and carries it out, with the next turn start.
  std::string command(std::string_view line) {
    return play(std::string(line) + "\n", [&] {
      game.read_and_run_command();
      game.turn_start();
    });
  }

  std::string take_output() {
    std::string text = std::move(out.text);
    out.text.clear();
    return text;
  }

  const StoryBindings& story;
  Keyboard keyboard;
  StringOutput out;
  MemoryFiles files;
  PlainConsole console{keyboard, out, files};
  Screen screen{console};
  Game game{screen, story, builtin_data()};
  std::optional<GameEnd::Kind> ended;
};

}  // namespace cunicolaria::flow_test
