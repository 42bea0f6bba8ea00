#pragma once

#include "engine/routines.h"

namespace cunicolaria {

// The inventory, which counting the money shows too.
void inventory(Game& g);

void bind_core_commands(StoryBindings& b);

}  // namespace cunicolaria
