// The table of routine numbers and timed events, gathered from each file's binder;
// the binding test checks that no two of them claim the same slot.
#include "engine/core_commands.h"
#include "story/story.h"

namespace cunicolaria {

namespace {
// Sized by its entries, so that a binder taken out leaves no empty slot behind.
constexpr StoryBinder kBinders[] = {
    {"engine/core_commands.cpp", bind_core_commands},
    {"story/introduction.cpp", bind_introduction},
    {"story/saved_game.cpp", bind_saved_game},
    {"story/clock.cpp", bind_clock},
    {"story/endings.cpp", bind_endings},
    {"story/help.cpp", bind_help},
    {"story/petition.cpp", bind_petition},
    {"story/conversations.cpp", bind_conversations},
    {"story/passages.cpp", bind_passages},
    {"story/phone_and_bar.cpp", bind_phone_and_bar},
    {"story/computer_room.cpp", bind_computer_room},
    {"story/readables.cpp", bind_readables},
    {"story/games.cpp", bind_games},
    {"story/hints.cpp", bind_hints},
};

StoryBindings build() {
  StoryBindings b;
  for (const StoryBinder& binder : kBinders) binder.bind(b);
  return b;
}
}  // namespace

std::span<const StoryBinder> story_binders() {
  return kBinders;
}

const StoryBindings& story_bindings() {
  static const StoryBindings bindings = build();
  return bindings;
}

}  // namespace cunicolaria
