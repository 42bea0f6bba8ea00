#include "engine/game.h"
#include "story/story.h"

namespace cunicolaria {

void bind_computer_room(StoryBindings&) {}

}  // namespace cunicolaria
