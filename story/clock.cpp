#include "engine/game.h"
#include "story/story.h"

namespace cunicolaria {

void spend_time(Game&) {}
void outdoors_test(Game&) {}
void failure_ending(Game& g) { g.stop_program(); }

void bind_clock(StoryBindings&) {}

}  // namespace cunicolaria
