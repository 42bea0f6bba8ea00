/*
 * Runs the game over a JSON console and, when asked, carries the game in progress from one run to
 * the next. At start the autosave is checked and split between the console, which takes back its
 * own state, and the keeper, which offers history, map and hints to the game. During play the game
 * hands its progress to the keeper at turn starts, and each update sent writes console state and
 * kept game together as one file. A restore that fails at any point falls back to a new afternoon,
 * and a finished game forgets its autosave.
 */
#include "remglk/remglk_session.h"

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "console/disk_files.h"
#include "console/remglk_autosave.h"
#include "engine/keeper.h"
#include "engine/map_layout.h"
#include "engine/session.h"
#include "engine/state_formats.h"

namespace cunicolaria {

using nlohmann::json;

namespace {

constexpr const char* kFormat = "cunicolaria autosave";
// The match is exact: an autosave saying 2, or with no version at all, is refused just like one of
// another format.
constexpr int kVersion = 1;
// The history within the autosave leaves room for the rest of it.
constexpr std::size_t kMostHistoryBytes = DiskFiles::kMaxRead / 2;

std::string set_aside_line(Language language, std::string_view reason) {
  return fill(
      tr(language, "Metto da parte la partita conservata (%s): comincia un nuovo pomeriggio."),
      {std::string(reason)});
}

// The JSON mode's keeper: it names the place of every turn start on the status
// line and, when the game is kept between runs, holds what the autosave keeps:
// the history of the afternoon, the player's map and the hints told, each as of
// the latest turn start kept (the console replays what came after it).
class RemGlkKeeper : public GameKeeper {
 public:
  RemGlkKeeper(RemGlkConsole& console, const Tables& tables, bool keeps)
      : console_(console),
        tables_(tables),
        keeps_(keeps),
        language_at_keep_(console.language().code()) {}

  // Each text is stored twice, once for the game to collect and once for saved(), so an update
  // sent before the first keep() writes back what was read instead of blanks.
  void take(std::string history, std::string map, std::string hints) {
    offered_ = std::move(history);
    history_ = offered_;
    map_ = std::move(map);
    kept_map_ = map_;
    hints_ = std::move(hints);
    hints_at_keep_ = hints_;
    kept_hints_ = hints_;
  }
  // A new afternoon instead of the kept one.
  void drop() { take({}, {}, {}); }
  std::function<void(std::string_view)> on_refused;

  // Takes the hints and language as they stood at the last keep(), not their current values, so
  // they agree with the history beside them.
  json saved() const {
    return json{{"history", history_},
                {"map", map_},
                {"hints", hints_at_keep_},
                {"language", language_at_keep_}};
  }

  // Hands the text over by moving it out, so it can be collected once; history_ still has its own
  // copy for saved().
  std::string kept_history() override { return std::move(offered_); }
  void keep(const History& history, int object_count) override {
    // latest() needs at least one turn start; with none, the status line stays as it was.
    if (!history.empty()) {
      const MapLayout& layout = map_layout(console_.language());
      console_.set_status(std::string(layout.name_of(history.latest().state.room, tables_)));
    }
    // Comes before the early return, so the console hears of the turn start even when nothing is
    // kept between runs.
    console_.game_kept();
    if (!keeps_) return;
    history_ = history_text_within(history, object_count, kMostHistoryBytes);
    hints_at_keep_ = hints_;
    language_at_keep_ = std::string(console_.language().code());
  }
  void forget() override {
    console_.blank_status_at_next_clear();
    // hints_at_keep_ is left alone: until the next keep(), saved() still pairs the old hints with
    // the old history.
    kept_hints_.clear();
    hints_.clear();
  }
  void refused(std::string_view reason) override {
    if (on_refused) on_refused(reason);
  }
  std::string kept_map() override { return std::move(kept_map_); }
  // Whether the game is kept between runs.
  bool keeps() const { return keeps_; }
  void keep_map(std::string_view knowledge) override {
    if (keeps_) map_ = knowledge;
  }
  bool keeps_map() const override { return keeps_; }
  void keep_hints(std::string_view hints) override { hints_ = hints; }
  // Returns a copy, unlike the history and the map, so the hints can be asked for again until
  // forget() clears them.
  std::string kept_hints() override { return kept_hints_; }

 private:
  RemGlkConsole& console_;
  const Tables& tables_;
  bool keeps_;
  std::string offered_;
  std::string history_;
  std::string map_, kept_map_;
  std::string hints_, hints_at_keep_, kept_hints_;
  std::string language_at_keep_;
};

// What an autosave holds, or why it cannot be used.
std::string take_autosave(const std::string& bytes, RemGlkConsole& console, RemGlkKeeper& keeper) {
  // With exceptions off, bad JSON comes back as a discarded value, tested next.
  const json saved = json::parse(bytes, nullptr, false);
  if (saved.is_discarded() || !saved.is_object())
    return std::string(tr(console.language(), "non è JSON valido"));
  // A missing key reads as null, which equals neither constant, and a value of the wrong type
  // compares unequal instead of throwing.
  if (saved.value("format", json()) != kFormat || saved.value("version", json()) != kVersion) {
    return std::string(tr(console.language(), "non è un salvataggio di questa edizione"));
  }
  const json game = saved.value("game", json());
  if (!game.is_object()) return std::string(tr(console.language(), "manca la partita"));
  for (const char* key : {"history", "map", "hints"}) {
    if (!game.contains(key) || !game[key].is_string())
      return std::string(tr(console.language(), "la partita non è valida"));
  }
  // The language the game was in at the turn start kept (LINGUA may have changed it).
  const auto language = game.contains("language") && game["language"].is_string()
                            ? Language::named(game["language"].get<std::string>())
                            : std::nullopt;
  if (!language) return std::string(tr(console.language(), "la lingua non è valida"));
  // Comes after every check on the game part, so a file refused for those leaves the console
  // untouched. The keeper is filled last, once nothing more can fail.
  std::string reason = console.restore_state(saved.value("console", json()));
  if (!reason.empty()) return reason;
  console.set_language(*language);
  keeper.take(game["history"].get<std::string>(), game["map"].get<std::string>(),
              game["hints"].get<std::string>());
  return {};
}

}  // namespace

int play_remglk(const RemGlkOptions& options, Language language, const StoryBindings& story,
                Worlds worlds, const Tables& tables, int& output_error) {
  // A closed pipe ends the game quietly through a failed write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  StdioInput in(stdin);
  StdioOutput out(stdout);
  DiskFiles files;
  RemGlkConsole console(in, out, files);
  console.set_language(language);
  if (options.single_turn) console.play_single_turn();
  if (options.fixed_metrics) console.fix_metrics(options.metrics);

  // Single-turn play cannot go on without its autosave.
  const bool keeps = options.autosave || options.single_turn;
  std::optional<AutosaveFile> file;
  if (keeps || options.autorestore) {
    file.emplace(options.autodir, language);
    if (!file->notice().empty()) console.add_notice(file->notice());
  }
  // keeps() is true only if the file was opened and is keeping, which is why later code may use
  // file after testing keeps() alone.
  RemGlkKeeper keeper(console, tables, keeps && file && file->keeping());
  const auto afresh = [&](const std::string& line) {
    keeper.drop();
    console.start_afresh();
    console.add_notice(line);
  };
  // Serves both a failed restore below and a history the game itself refuses during play.
  keeper.on_refused = [&](std::string_view reason) {
    const bool aside = file && file->set_aside();
    afresh(aside ? set_aside_line(console.language(), reason)
                 : fill(tr(console.language(), "Non posso riprendere la partita conservata: %s."),
                        {std::string(reason)}));
  };

  bool restored = false;
  if (options.autorestore && file && file->keeping()) {
    AutosaveFile::Read read = file->read();
    if (read.status == AutosaveFile::Read::Status::missing) {
      afresh(std::string(tr(console.language(),
                            "Non trovo una partita conservata qui: "
                            "comincia un nuovo pomeriggio.")));
    } else {
      std::string reason = read.reason;
      if (read.status == AutosaveFile::Read::Status::ok) {
        reason = take_autosave(read.bytes, console, keeper);
      }
      if (reason.empty()) {
        restored = true;
      } else {
        keeper.on_refused(reason);
      }
    }
  } else if (options.autorestore) {
    console.start_afresh();
  }
  // Without a restored autosave there are no metrics to take from it, so the defaults are fixed
  // instead, unless the options already fixed some.
  if (!restored && options.autometrics && !options.fixed_metrics) {
    console.fix_metrics(RemGlkMetrics{});
  }
  if (keeper.keeps()) {
    // The callback holds references to locals of this function, which outlive play() and finish().
    console.on_update_sent([&] {
      const json saved = {{"format", kFormat},
                          {"version", kVersion},
                          {"console", console.saved_state()},
                          {"game", keeper.saved()}};
      // Invalid UTF-8 is replaced in the output; the default handler would throw in the middle of
      // an update.
      file->write(saved.dump(-1, ' ', false, json::error_handler_t::replace) + "\n");
    });
  }

  int status = 0;
  if (console.start()) {
    status = play(console, story, worlds, keeper);
    try {
      console.finish();
    } catch (const EndOfOutput&) {
    }
  }
  // Without this, the next run with autorestore would find a game that is already over.
  if (console.ended() && keeper.keeps()) file->forget();
  output_error = console.output_error();
  return status;
}

}  // namespace cunicolaria
