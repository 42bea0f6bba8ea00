// A whole run of the program on one console: games, endings and restarts.
#pragma once

#include <string_view>

#include "console/console.h"
#include "engine/game.h"
#include "engine/keeper.h"
#include "engine/onlooker.h"
#include "engine/routines.h"

namespace cunicolaria {

// Plays until the program stops; returns the exit status. Each restart builds a
// new game from the world of the console's language, so nothing of a finished game survives but the
// edition's side of the session (the history of the afternoon, the map, the hints told). `keeper`
// is told of every change of them; a history it kept from an earlier run is continued from its
// latest turn start, without the title and the introduction, and one that does not fit is
// reported to it and a new game starts. `onlooker` is the page beside the game's text, where
// there is one.
int play(Console& console, const StoryBindings& story, Worlds worlds, GameKeeper& keeper,
         Onlooker& onlooker);
// The same with no page beside the game.
int play(Console& console, const StoryBindings& story, Worlds worlds, GameKeeper& keeper);
// The same, with the history kept in memory only.
int play(Console& console, const StoryBindings& story, Worlds worlds);

}  // namespace cunicolaria
