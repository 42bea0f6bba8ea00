// The IF tools' back-end: the game speaks RemGlk's JSON (the other half of the
// GlkOte display library) on standard input and output instead of drawing a
// screen. Test tools, chat bots and web front ends drive it: they send events
// (init, a line, a key), the game answers each with an update that holds what it
// wrote meanwhile and the input it waits for.
//
// Two windows: the story, a buffer window that receives the text as paragraphs
// (every front end wraps them at its own width), and a one-line grid window with
// the name of the place. The game's line reads are line input of at most 255
// characters, its key waits character input, and its page clearing the buffer's
// clear.
//
// In single-turn play (the bots' way) each run goes on from what an earlier run
// kept, takes one event, sends one update and ends; the console gives its own side
// of that (saved_state(), restore_state()) and replays, without a word, what the
// game had read since the game in progress was last kept.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/plain_console.h"
#include "console/reflow.h"

namespace cunicolaria {

// The sizes a front end gives, in its own units (characters, or pixels with the
// size of a character); only what the window layout needs.
struct RemGlkMetrics {
  double width = 80;
  double height = 24;
  double outspacing = 0;
  double inspacing = 0;
  double gridcharwidth = 1;
  double gridcharheight = 1;
  double gridmarginx = 0;
  double gridmarginy = 0;
  double buffermarginx = 0;
  double buffermarginy = 0;

  // The metrics of an init or arrange event over these; fields that are missing
  // or unusable keep their value.
  void take(const nlohmann::json& metrics);
  nlohmann::json to_json() const;
};

// What the game read: a line, or a key.
struct RemGlkInput {
  bool line = true;
  std::string value;
};

class RemGlkConsole : public Console {
 public:
  // A line of input longer than this is refused whole, unread.
  static constexpr std::size_t kMaxEventBytes = 1 << 20;
  // The story's text kept for a refresh: the latest paragraphs since the last clear.
  static constexpr std::size_t kMostRetained = 500;

  RemGlkConsole(PlainConsole::Input& in, PlainConsole::Output& out, FileStore& files)
      : in_(in), out_(out), files_(files) {}

  // The metrics are given (-fixmetrics): no init event is waited for.
  void fix_metrics(const RemGlkMetrics& metrics);
  // Waits for the init event, unless the metrics are known; false when the input
  // ends first.
  bool start();

  // Single-turn play: the run takes one event and ends with the update it
  // causes; reads then end the game as the end of input would.
  void play_single_turn() { single_turn_ = true; }
  // After the run: whether it took its event and sent its update, so that what it
  // reached is to be kept; false after an error or with no event at all.
  bool turn_taken() const { return turn_taken_; }

  // The grid window's line: the name of the place.
  void set_status(std::string text);
  // The status line empties at the next clear of the screen (a new game's title).
  void blank_status_at_next_clear() { blank_status_at_clear_ = true; }
  // One line for the player at the top of the next update, whatever clears before it.
  void add_notice(std::string line) { notice_ = std::move(line); }

  // The game in progress was kept: what it read before is no longer to replay.
  void game_kept();
  // What the game read since it was last kept, to replay in the next run.
  const std::vector<RemGlkInput>& inputs_since_kept() const { return since_kept_; }
  // The state that the next run goes on from (with the inputs to replay), and
  // back; restore_state() refuses, with a reason, what does not fit.
  nlohmann::json saved_state() const;
  std::string restore_state(const nlohmann::json& saved);
  // A new game starts instead of the kept one: no replay, and the run's one event
  // is only read, for its metrics and its generation.
  void start_afresh();

  // Called after every update but the last, when the state to keep has changed.
  void on_update_sent(std::function<void()> hook) { after_update_ = std::move(hook); }

  // The game has ended (every ending, BASTA, the end of input): the last update,
  // with what is still to show.
  void finish();
  // Whether finish() sent the last update: the game is over, nothing to keep.
  bool ended() const { return ended_; }

  // Console.
  void write(std::string_view utf8) override;
  void move_to_column(int from, int to) override;
  void clear_screen() override;
  void keep_apart() override;
  std::optional<std::string> read_line(std::size_t max_chars) override;
  std::optional<std::string> read_key() override;
  std::optional<std::string> poll_key() override { return std::nullopt; }
  // A tool is not kept waiting: pauses take no time.
  void pause(int) override {}
  FileStore& files() override { return files_; }

  // Why the output failed, as an errno value; 0 while none did.
  int output_error() const { return closed_ ? out_.error() : 0; }

 private:
  enum class Awaiting { nothing, line, key };
  // What an event came to: input for the game, answered with an update, refused
  // with an error, or no event (the end of input).
  enum class Outcome { input, answered, refused, ended };
  // An update that asks for the input awaited, one that repeats the request, the last.
  enum class Update { ask, again, exit };

  std::optional<std::string> await(Awaiting what, std::size_t max_chars);
  Outcome next_event(RemGlkInput& input);
  Outcome handle(const nlohmann::json& event, RemGlkInput& input, std::string& error);
  void take_gen(const nlohmann::json& event);
  void send_update(Update kind);
  void send_whole_state();
  void send_error(const std::string& message);
  void send(const nlohmann::json& message);
  nlohmann::json windows() const;
  nlohmann::json status_content() const;
  nlohmann::json input_request() const;
  std::vector<nlohmann::json> story_elements();
  void retain(const std::vector<nlohmann::json>& elements);
  // Back to the open row that a kept state's last update ended with.
  void reopen_row();
  std::optional<std::string> read_raw_line(bool& too_long);

  PlainConsole::Input& in_;
  PlainConsole::Output& out_;
  FileStore& files_;
  RemGlkMetrics metrics_;
  bool metrics_known_ = false;
  bool started_ = false;
  bool closed_ = false;
  long long gen_ = 0;  // of the latest update sent
  bool windows_sent_ = false;
  Awaiting awaiting_ = Awaiting::nothing;
  std::size_t maxlen_ = 0;
  long long input_gen_ = 0;  // the update that asked for the input awaited
  Reflow reflow_;            // the rows written since the latest update, read as paragraphs
  // The open row as the latest update sent it (the prompt), to which the next
  // text on that row is appended; empty when no row was left open.
  WrittenRow sent_open_;
  std::vector<nlohmann::json> echoes_;  // what was typed, at the head of the next update
  bool cleared_ = false;                // since the latest update
  std::vector<nlohmann::json> retained_;
  std::string status_;
  std::optional<std::string> status_sent_;
  bool blank_status_at_clear_ = false;
  std::string notice_;

  bool over_ = false;  // the run is over: nothing more is read or sent
  bool ended_ = false;

  bool single_turn_ = false;
  bool restored_ = false;     // goes on from a kept state; its update is out already
  bool suppressing_ = false;  // replaying: nothing written is sent
  WrittenRow kept_open_;      // the kept state's open row
  bool event_taken_ = false;  // single-turn: the run's one event has been read
  bool turn_taken_ = false;
  bool afresh_ = false;  // the run's event is read only for its metrics and gen
  std::vector<RemGlkInput> replay_;
  std::size_t replayed_ = 0;
  std::vector<RemGlkInput> since_kept_;
  std::function<void()> after_update_;
};

}  // namespace cunicolaria
