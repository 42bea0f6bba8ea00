// A whole run of the program on one console: games, endings and restarts.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "engine/routines.h"

namespace cunicolaria {

class Game;

// Plays until the program stops; returns the exit status. Each restart builds a
// new game from `data`, so nothing of a finished game survives. With a
// `snapshot` (from Console::turn_started), the first game goes on from that turn
// start, without the title and the introduction; a snapshot that does not fit
// is reported to the console and a new game starts.
int play(Console& console, const StoryBindings& story, std::string_view data,
         std::string_view snapshot = {});

// The game at its turn start as a text of whole numbers: a format number, the
// object count, every object's location, the sixteen values of the saved game,
// the values the saved game leaves out, and the object the last command named.
std::string snapshot_text(const Game& game);
// Checks `snapshot` against the game's loaded tables as strictly as a saved game
// is checked, and only then puts it into the game. Returns why it was refused,
// empty when it was taken.
std::string resume_snapshot(Game& game, std::string_view snapshot);

}  // namespace cunicolaria
