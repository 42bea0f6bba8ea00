// Wall time of the plain mode, in process: start-up to the first prompt, and the
// long scripted session that bench/make_session.py writes (the winning game
// again and again through the restart), reported per command. bench/run.sh
// runs this and adds instruction counts and peak memory of the real program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "console/plain_console.h"
#include "console/screen.h"
#include "data/builtin_data.h"
#include "engine/game.h"
#include "engine/session.h"
#include "story/hints.h"
#include "story/story.h"
#include "tests/support/memory_files.h"

namespace {

using namespace cunicolaria;

// Counts what the game shows and throws it away.
class Discard : public PlainConsole::Output {
 public:
  bool write(std::string_view bytes) override {
    shown += bytes.size();
    return true;
  }
  std::size_t shown = 0;
};

std::size_t play_keys(const std::string& keys) {
  StringInput in(keys);
  Discard out;
  MemoryFiles files;
  PlainConsole console(in, out, files);
  if (play(console, story_bindings(), builtin_data()) != 0) throw std::runtime_error("status");
  return out.shown;
}

const std::string& session_keys() {
  static const std::string keys = [] {
    std::ifstream file(CUNICOLARIA_BENCH_SESSION, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " CUNICOLARIA_BENCH_SESSION);
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }();
  return keys;
}

// The commands of the session: the lines typed at the prompt, not the answers
// to questions nor the spaces of the pauses.
long session_commands() {
  StringInput in(session_keys());
  StringOutput out;
  MemoryFiles files;
  PlainConsole console(in, out, files);
  play(console, story_bindings(), builtin_data());
  long commands = 0;
  const std::string prompt = "Cosa devo fare ? ";
  for (std::size_t at = out.text.find(prompt); at != std::string::npos;
       at = out.text.find(prompt, at + 1)) {
    const std::size_t typed = at + prompt.size();
    if (typed < out.text.size() && out.text[typed] != '\n') ++commands;
  }
  return commands;
}

// Loading the tables, the title screen, the introduction, the first turn.
void StartUpToFirstPrompt(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(play_keys("   "));
}
BENCHMARK(StartUpToFirstPrompt)->Unit(benchmark::kMicrosecond);

// The whole session; "per_command" is its time divided by the commands typed.
void LongSession(benchmark::State& state) {
  const long commands = session_commands();
  for (auto _ : state) benchmark::DoNotOptimize(play_keys(session_keys()));
  state.counters["commands"] = static_cast<double>(commands);
  state.counters["per_command"] = benchmark::Counter(
      static_cast<double>(commands),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(LongSession)->Unit(benchmark::kMillisecond);

// A keyboard that more lines can be typed into.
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

// SUGGERIMENTO's work, the plan of the afternoon and the reply: at the first
// prompt of a new game, where all thirteen obstacles of the plan are open, and
// after the first eight commands of the hints' own afternoon.
void Hint(benchmark::State& state) {
  TypedInput in;
  Discard out;
  MemoryFiles files;
  PlainConsole console(in, out, files);
  Screen screen(console);
  Game game(screen, story_bindings(), builtin_data());
  in.type("   ");
  try {
    game.run();
  } catch (const EndOfInput&) {
  }
  const char* const commands[] = {"FIRMA PETIZIONE", "O", "CHIEDI FIRMA", "E", "S", "B",
                                  "PRENDI GETTONE",  "E"};
  for (long n = 0; n < state.range(0); ++n) {
    in.type(std::string(commands[n]) + "\n");
    game.read_and_run_command();
    game.turn_start();
  }
  for (auto _ : state) {
    HintProgress progress;
    benchmark::DoNotOptimize(next_hint(game, progress));
  }
}
BENCHMARK(Hint)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
