// A game on an in-memory plain console, for tests that type lines and read the
// screen back, and probe routines that show which routine a command reached.
#pragma once

#include <gtest/gtest.h>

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

class GameHarness {
 public:
  // Loads the built-in tables and puts the player where a new game starts.
  explicit GameHarness(const StoryBindings& story = story_bindings(),
                       std::string_view data = builtin_data())
      : game(screen, story, data) {
    game.load_tables();
    game.state.room = kBenchSquare;
    out.text.clear();
  }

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

  TypedInput in;
  StringOutput out;
  MemoryFiles files;
  PlainConsole console{in, out, files};
  Screen screen{console};
  Game game;
};

}  // namespace cunicolaria::testing
