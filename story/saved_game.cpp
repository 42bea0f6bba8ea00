#include "engine/game.h"
#include "story/story.h"

namespace cunicolaria {

void bind_saved_game(StoryBindings&) {}

}  // namespace cunicolaria
