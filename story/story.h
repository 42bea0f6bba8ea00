// The story's routines and timed events, one file per subject, and the shared
// operations they call on one another.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/messages.h"
#include "engine/routines.h"
#include "engine/world.h"

namespace cunicolaria {

// The one table of routine numbers and timed events, built once from every binder.
const StoryBindings& story_bindings();

// A file's binder: it fills the slots of the routines and timed events it owns.
struct StoryBinder {
  const char* file;
  void (*bind)(StoryBindings&);
};
// Every binder, in the order the table is built from them.
std::span<const StoryBinder> story_binders();

// Each story file binds the routines it owns.
void bind_introduction(StoryBindings& b);   // story/introduction.cpp
void bind_saved_game(StoryBindings& b);     // story/saved_game.cpp
void bind_clock(StoryBindings& b);          // story/clock.cpp
void bind_endings(StoryBindings& b);        // story/endings.cpp
void bind_help(StoryBindings& b);           // story/help.cpp
void bind_petition(StoryBindings& b);       // story/petition.cpp
void bind_conversations(StoryBindings& b);  // story/conversations.cpp
void bind_passages(StoryBindings& b);       // story/passages.cpp
void bind_phone_and_bar(StoryBindings& b);  // story/phone_and_bar.cpp
void bind_computer_room(StoryBindings& b);  // story/computer_room.cpp
void bind_readables(StoryBindings& b);      // story/readables.cpp
void bind_games(StoryBindings& b);          // story/games.cpp
void bind_hints(StoryBindings& b);          // story/hints.cpp: the edition word SUGGERIMENTO

// --- Shared operations -------------------------------------------------------
// story/clock.cpp
void spend_time(Game& g);                   // five more minutes
void outdoors_test(Game& g);                // sets `outdoors` from `shown_room`
[[noreturn]] void failure_ending(Game& g);  // the closing story of a failed mission

// story/saved_game.cpp
// Why RIPRENDI would refuse `bytes` as a saved game for these tables, in the
// words it prints after "Non posso riprendere la partita: "; empty when it would
// take the file. `values` receives the object locations, then the sixteen values.
// The reason is in `language`.
std::string check_saved_game(std::string_view bytes, const Tables& tables,
                             std::vector<long>& values, Language language = kItalian);
// `file` names the file in the reason: SITUAZ.SIT for RIPRENDI.
std::string check_saved_game(std::string_view bytes, const Tables& tables,
                             std::vector<long>& values, std::string_view file,
                             Language language = kItalian);
// The same check for the browser's upload, which needs only the verdict. The
// player chose the file by a name of its own, which the page puts before the
// reason, so the reason says "il file" where RIPRENDI says SITUAZ.SIT.
std::string saved_game_problem(std::string_view bytes, const Tables& tables,
                               Language language = kItalian);
inline constexpr std::string_view kUploadedFile = N_("il file");

// story/endings.cpp
void score_report(Game& g);
[[noreturn]] void play_again_question(Game& g);
[[noreturn]] void victory_ending(Game& g);

}  // namespace cunicolaria
