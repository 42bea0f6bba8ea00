// Every routine number and timed event is bound here, once.
#include "engine/core_commands.h"
#include "story/story.h"

namespace cunicolaria {

namespace {
StoryBindings build() {
  StoryBindings b;
  bind_core_commands(b);
  bind_introduction(b);
  bind_saved_game(b);
  bind_clock(b);
  bind_endings(b);
  bind_help(b);
  bind_petition(b);
  bind_conversations(b);
  bind_passages(b);
  bind_phone_and_bar(b);
  bind_computer_room(b);
  bind_readables(b);
  bind_games(b);
  return b;
}
}  // namespace

const StoryBindings& story_bindings() {
  static const StoryBindings bindings = build();
  return bindings;
}

}  // namespace cunicolaria
