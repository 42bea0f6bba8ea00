#include "engine/game.h"
#include "story/story.h"

namespace cunicolaria {

namespace {
void introduction(Game& g) {
  g.state.timer_1 = 300;
  g.state.timer_3 = 3;
  g.state.room = 11;
}
}  // namespace

void bind_introduction(StoryBindings& b) { b.introduction = introduction; }

}  // namespace cunicolaria
