// A whole run of the program on one console: games, endings and restarts.
#pragma once

#include <string_view>

#include "console/console.h"
#include "engine/routines.h"

namespace cunicolaria {

// Plays until the program stops; returns the exit status. Each restart builds a
// new game from `data`, so nothing of a finished game survives.
int play(Console& console, const StoryBindings& story, std::string_view data);

}  // namespace cunicolaria
