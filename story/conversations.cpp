#include "engine/game.h"
#include "story/story.h"

namespace cunicolaria {

void bind_conversations(StoryBindings&) {}

}  // namespace cunicolaria
