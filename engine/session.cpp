#include "engine/session.h"

#include <string>

#include "engine/edition.h"
#include "engine/game.h"
#include "engine/state_formats.h"

namespace cunicolaria {

namespace {

enum class Start {
  title,     // a new game: loading, title and introduction
  kept,      // the keeper's history, read back
  restored,  // the turn start the history gave back after an ending
};

// The first game of the session from the keeper's history, when it has one that
// fits: true when it goes on from there, false for a new game.
bool take_kept_history(Game& game, Edition& edition, const std::string& text, Start& start) {
  if (text.empty()) return false;
  game.load_tables();
  KeptHistory kept = read_history(text, game.tables);
  if (!kept.refused.empty()) {
    edition.keeper.refused(game.tr(kept.refused));
    return false;
  }
  game.restore(kept.history.latest());
  if (kept.before_the_clock) {
    start = Start::kept;  // a whole turn start, which begins the history
  } else {
    edition.history = std::move(kept.history);
    start = Start::restored;
  }
  return true;
}

// Plays `game` until it ends for good; an ending taken back goes on in the same game.
GameEnd::Kind play_game(Game& game, Start start) {
  while (true) {
    try {
      switch (start) {
        case Start::title:
          game.run();
        case Start::kept:
          game.turn_loop();
        case Start::restored:
          game.go_on();
      }
    } catch (const GameEnd& end) {
      if (end.kind != GameEnd::Kind::taken_back) return end.kind;
      start = Start::restored;
    }
  }
}

}  // namespace

int play(Console& console, const StoryBindings& story, Worlds worlds, GameKeeper& keeper,
         Onlooker& onlooker) {
  Screen screen(console);
  Edition edition(keeper, onlooker, story);
  std::string kept = keeper.kept_history();
  try {
    while (true) {
      Game game(screen, story, worlds, edition);
      Start start = Start::title;
      GameEnd::Kind end = GameEnd::Kind::stop;
      try {
        const bool taken = take_kept_history(game, edition, kept, start);
        const bool had_one = !kept.empty();
        kept.clear();
        if (had_one && !taken) continue;  // a new game, on fresh tables
        end = play_game(game, start);
      } catch (const GameEnd& refused_data) {
        end = refused_data.kind;
      }
      if (end == GameEnd::Kind::restart) {
        edition.starting_over();
        continue;
      }
      edition.program_stops();
      try {
        console.flush();
      } catch (const EndOfOutput&) {
      }
      return end == GameEnd::Kind::failed ? 1 : 0;
    }
  } catch (const EndOfInput&) {
    try {
      screen.end_open_line();
      console.flush();
    } catch (const EndOfOutput&) {
    }
    return 0;
  } catch (const EndOfOutput&) {
    return 0;
  }
}

int play(Console& console, const StoryBindings& story, Worlds worlds, GameKeeper& keeper) {
  Onlooker no_page;
  return play(console, story, worlds, keeper, no_page);
}

int play(Console& console, const StoryBindings& story, Worlds worlds) {
  KeptInMemory keeper;
  return play(console, story, worlds, keeper);
}

}  // namespace cunicolaria
