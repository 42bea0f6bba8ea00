// A session in the IF tools' JSON mode (--remglk): the game on console/remglk_console.h,
// and in single-turn play its game in progress kept between runs in the autosave.
#pragma once

#include <string>
#include <string_view>

#include "console/remglk_console.h"
#include "data/messages.h"
#include "engine/game.h"
#include "engine/routines.h"
#include "engine/world.h"

namespace cunicolaria {

struct RemGlkOptions {
  bool fixed_metrics = false;  // -fixmetrics: no init event
  RemGlkMetrics metrics;       // with -width and -height
  bool single_turn = false;    // -singleturn: one event a run
  bool autosave = false;
  bool autorestore = false;
  bool autometrics = false;  // the metrics come from the autosave
  std::string autodir = ".";
};

// Plays the session in `language`; `tables` are the world's, loaded, for the
// status line's names. Returns the exit status; `output_error` is why standard
// output failed, if it did.
int play_remglk(const RemGlkOptions& options, Language language, const StoryBindings& story,
                Worlds worlds, const Tables& tables, int& output_error);

}  // namespace cunicolaria
