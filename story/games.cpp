#include "engine/game.h"
#include "story/story.h"

namespace cunicolaria {

void bind_games(StoryBindings&) {}

}  // namespace cunicolaria
