#include "engine/game.h"
#include "story/story.h"

namespace cunicolaria {

void bind_phone_and_bar(StoryBindings&) {}

}  // namespace cunicolaria
