#include "engine/game.h"
#include "story/story.h"

namespace cunicolaria {

void bind_passages(StoryBindings&) {}

}  // namespace cunicolaria
