#include "engine/game.h"
#include "story/story.h"

namespace cunicolaria {

void score_report(Game&) {}
void play_again_question(Game& g) { g.stop_program(); }
void victory_ending(Game& g) { g.stop_program(); }

void bind_endings(StoryBindings&) {}

}  // namespace cunicolaria
