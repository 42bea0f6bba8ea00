// A real game on an in-memory plain console and file store, for tests that type
// lines and read the screen back, run routines, and see how a game ends; and probe
// routines that show which routine a command reached.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/plain_console.h"
#include "console/screen.h"
#include "data/builtin_data.h"
#include "engine/game.h"
#include "story/story.h"
#include "story/world_numbers.h"
#include "tests/support/memory_files.h"

namespace cunicolaria::testing {

// A keyboard that more lines can be typed into as the test goes on.
class TypedInput : public PlainConsole::Input {
 public:
  void type(std::string_view bytes) { pending_.append(bytes); }
  int next_byte() override {
    return pos_ < pending_.size() ? static_cast<unsigned char>(pending_[pos_++]) : -1;
  }

 private:
  std::string pending_;
  std::size_t pos_ = 0;
};

// Every routine slot prints "[n]", so a test reads which routine ran.
template <int N>
void probe_routine(Game& g) {
  g.say("[" + std::to_string(N) + "]");
}

template <std::size_t... N>
StoryBindings probe_bindings(std::index_sequence<N...>) {
  StoryBindings b;
  ((b.routines[N] = &probe_routine<static_cast<int>(N)>), ...);
  b.routines[0] = nullptr;
  return b;
}

inline const StoryBindings& probes() {
  static const StoryBindings b = probe_bindings(std::make_index_sequence<kMaxRoutine + 1>{});
  return b;
}

// What one typed line did.
struct Typed {
  bool turn = false;   // false: the line was empty and the prompt comes again
  std::string screen;  // everything printed, prompt and echo included
  std::string reply;   // what followed the echo and the empty line under it
};

// Asks the harness for a whole new game: the title screen, the introduction and
// the first turn start, up to the first prompt.
struct AtFirstPrompt {};

class GameHarness {
 public:
  // Loads the built-in tables and puts the player where a new game starts, with
  // no title, no introduction and no turn yet.
  explicit GameHarness(const StoryBindings& story = story_bindings(),
                       std::string_view data = builtin_data())
      : game(screen, story, data) {
    game.load_tables();
    game.state.room = kBenchSquare;
    out.text.clear();
  }

  // A new game as the player meets it, brought to its first prompt.
  explicit GameHarness(AtFirstPrompt, const StoryBindings& story = story_bindings())
      : game(screen, story, builtin_data()) {
    in.type("   ");  // the title screen, the introduction's page, the first pause
    try {
      game.run();
    } catch (const EndOfInput&) {
      screen.end_open_line();  // the first prompt, left open
    }
    out.text.clear();
  }

  // Types one line and carries it out, without the next turn start.
  Typed type(std::string_view line) {
    out.text.clear();
    in.type(line);
    in.type("\n");
    Typed t;
    t.turn = game.read_and_run_command();
    t.screen = out.text;
    const std::size_t echo_end = t.screen.find('\n');
    if (t.turn && echo_end != std::string::npos && t.screen.compare(echo_end, 2, "\n\n") == 0) {
      t.reply = t.screen.substr(echo_end + 2);
    }
    return t;
  }

  // Runs `step` with `keys` typed; returns what it printed. An ending is kept in
  // `ended`, as the session would have caught it.
  template <typename Step>
  std::string play(std::string_view keys, Step&& step) {
    in.type(keys);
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

  TypedInput in;
  StringOutput out;
  MemoryFiles files;
  PlainConsole console{in, out, files};
  Screen screen{console};
  Game game;
  std::optional<GameEnd::Kind> ended;
};

}  // namespace cunicolaria::testing
