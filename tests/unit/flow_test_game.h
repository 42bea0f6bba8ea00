// A real game on an in-memory console and file store, brought to the first
// prompt of a new game, for the tests of the afternoon's flow.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/plain_console.h"
#include "console/screen.h"
#include "data/builtin_data.h"
#include "engine/game.h"
#include "story/story.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria::flow_test {

// A keyboard that the test can keep typing into.
using Keyboard = testing::TypedInput;

// Files kept in memory; a save can be made to fail, a load to find the file unreadable.
class MemoryFiles : public FileStore {
 public:
  Loaded load(const std::string& name) override {
    if (unreadable) return {LoadStatus::unreadable, "", "permesso negato"};
    const auto found = files.find(name);
    if (found == files.end()) return {LoadStatus::missing, "", "il file non esiste"};
    return {LoadStatus::ok, found->second, ""};
  }
  std::string save(const std::string& name, std::string_view bytes) override {
    if (!save_failure.empty()) return save_failure;
    files[name] = std::string(bytes);
    return {};
  }

  std::map<std::string, std::string> files;
  bool unreadable = false;
  std::string save_failure;  // when not empty, every save fails with this reason
};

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

  // Runs one routine with `keys` typed; returns what it printed. An ending is
  // kept in `ended`.
  std::string run(int routine, std::string_view keys = "") {
    keyboard.type(keys);
    ended.reset();
    try {
      game.dispatch(routine);
    } catch (const GameEnd& end) {
      ended = end.kind;
    }
    return take_output();
  }

  // Types one command line and carries it out, with the next turn start.
  std::string command(std::string_view line) {
    keyboard.type(std::string(line) + "\n");
    ended.reset();
    try {
      game.read_and_run_command();
      game.turn_start();
    } catch (const GameEnd& end) {
      ended = end.kind;
    }
    return take_output();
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
