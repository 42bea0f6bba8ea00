// One game: the tables, the state, the console it talks to, and the turn cycle.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "data/messages.h"
#include "engine/edition.h"
#include "engine/routines.h"
#include "engine/world.h"

namespace cunicolaria {

// How a game leaves its turn loop: every ending and every restart throws one of
// these, and only the session loop catches it.
struct GameEnd {
  enum class Kind {
    stop,        // the program ends, status 0
    restart,     // the program starts over with all state cleared
    failed,      // the built-in data was refused; the program ends, status 1
    taken_back,  // ANNULLA undid an ending: the game goes on from the turn start restored
  };
  Kind kind;
};

// The command being carried out, overwritten by every line.
struct Command {
  std::string line;
  std::size_t position = 0;  // reading position, 0-based
  std::string verb_word;
  std::string noun_word;
  int verb = 0;
  int noun = 0;
  int object_index = 0;
  bool noun_can_go = false;  // a calling verb: the noun may be dropped
};

// The built-in data text of each language: one world with the same tables,
// numbers and codes in every language, or one text for all of them.
struct Worlds {
  // NOLINTNEXTLINE(google-explicit-constructor): a text is a world for every language
  Worlds(std::string_view only_one) : only(only_one) {}
  // NOLINTNEXTLINE(google-explicit-constructor): the same, from a text held elsewhere
  Worlds(const std::string& only_one) : only(only_one) {}
  // NOLINTNEXTLINE(google-explicit-constructor): the built-in worlds, builtin_data
  Worlds(std::string_view (*of_language)(Language)) : of(of_language) {}
  Worlds(std::string_view (*of_language)(Language), std::string_view only_one)
      : of(of_language), only(only_one) {}

  std::string_view operator()(Language language) const { return of ? of(language) : only; }

  std::string_view (*of)(Language) = nullptr;
  std::string_view only;
};

class Game {
 public:
  static constexpr const char* save_file_name = "SITUAZ.SIT";

  // `story` binds routine numbers and timer events; `worlds` gives the built-in
  // data text in the console's language; `edition` is the session's, which
  // outlives this game.
  Game(Screen& screen, const StoryBindings& story, Worlds worlds, Edition& edition);
  // A game with no session around it (tests, checks): its edition is its own.
  Game(Screen& screen, const StoryBindings& story, Worlds worlds);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Start-up, title and introduction, then turns until an ending throws GameEnd.
  [[noreturn]] void run();
  // Turns until an ending throws GameEnd, from the turn start of the current state.
  [[noreturn]] void turn_loop();
  // Turns until an ending throws GameEnd, from the turn start shown again without
  // the clock (a game restored from the history).
  [[noreturn]] void go_on();

  // --- Start-up -------------------------------------------------------------
  // Reads the four tables after the titles and checks their order; on an error
  // prints its line and throws GameEnd::failed.
  void load_tables();
  // The titles section, read from the very first item of the data.
  std::vector<std::string> read_titles() const;

  // --- One turn -------------------------------------------------------------
  void turn_start();
  // The turn start without the clock, after an edition word: the room and what is
  // in it, no timer tick.
  void show_turn_start_again();
  // The turn start's empty line, room line and "Vedo" lines, before the clock.
  void show_room();
  void list_objects_at(std::string_view prefix);
  void tick_timers();
  // Reads a command and carries it out; false when the line was empty.
  bool read_and_run_command();
  void resolve_command();
  int find_object(int noun) const;
  int find_action(long key) const;
  bool try_action(long key);
  void dispatch(int routine);
  int find_word(std::string_view word) const;

  // --- Shared operations ----------------------------------------------------
  void press_space();
  void wait_for_space();
  // `question` in Italian, asked in the player's language, which LINGUA may change
  // while the question waits.
  bool ask_yes_no(std::string_view question);
  void pause(int units) { screen.pause(units); }

  // An ending has begun: no game in progress is kept from here on, so a game
  // closed during the ending cannot take it back. A failure can still be taken
  // back by ANNULLA at the play-again question; a victory is final.
  enum class Ending { failure, victory };
  void ending_begins(Ending ending);
  // Ending the program, for every ending of the story.
  [[noreturn]] void stop_program();
  [[noreturn]] void restart_program();

  // --- Object helpers used by the story --------------------------------------
  int& location(int object) { return state.location.at(static_cast<std::size_t>(object)); }
  bool carried(int object) const {
    return state.location.at(static_cast<std::size_t>(object)) == kCarried;
  }
  // Present in the current room, portable or fixed.
  bool present(int object) const;
  bool accessible(int object) const { return carried(object) || present(object); }

  // The game as it stands at a turn start, and back to such a one.
  TurnStart turn_start_now() const { return {state, command.object_index}; }
  void restore(const TurnStart& turn);

  // Printing helpers. A text of several lines, "\n" between them, is said line
  // by line.
  void say(std::string_view text);
  void empty_line() { screen.end_line(); }
  // `pattern` printed as items: the text between its "%s" and each of `values`
  // in turn, each kept whole by the screen as if printed on its own.
  void print_filled(std::string_view pattern, std::initializer_list<std::string_view> values);
  void say_filled(std::string_view pattern, std::initializer_list<std::string_view> values) {
    print_filled(pattern, values);
    empty_line();
  }

  // --- The player's language --------------------------------------------------
  Language language() const { return screen.console().language(); }
  // A text of the game in the player's language (data/messages.h).
  std::string_view tr(std::string_view italian) const {
    return cunicolaria::tr(language(), italian);
  }
  std::string_view trc(std::string_view context, std::string_view italian) const {
    return cunicolaria::trc(language(), context, italian);
  }
  // Shows everything in `language` from now on: the messages, and the world's
  // texts, whose tables are the same but for their words. The state is untouched.
  void switch_language(Language language);

  Screen& screen;
  const StoryBindings& story;
  Worlds worlds;
  std::string_view data;  // the built-in data text of the current language

 private:
  std::optional<Edition> own_edition_;  // for a game with no session around it

 public:
  Edition& edition;
  Tables tables;
  State state;
  Command command;

 private:
  std::string_view take_word();
  bool try_keys(int noun);
  bool asks_to_follow();
  // A command line typed at the prompt; lines that the page's own controls send
  // meanwhile are answered beside the game's text.
  std::string read_command_line();
  // The edition word that `line` is alone, if the vocabulary has no such word;
  // null when the line is no edition word.
  const EditionWord* edition_word(std::string_view line) const;
  // Runs the edition word that `line` is alone; false when the line is no
  // edition word.
  bool run_edition_word(std::string_view line);
};

}  // namespace cunicolaria
