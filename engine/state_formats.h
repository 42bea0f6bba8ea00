// The game state outside the program, in its two formats: SITUAZ.SIT, the saved
// game that SALVA writes and RIPRENDI reads (the object locations and the sixteen
// saved values), and the history of the afternoon that a keeper stores (every
// turn start with the values the saved game leaves out; its format 1 is the one
// game in progress the browser kept before it kept the history).
//
// Both are read with one range check, from the named capacities, before anything
// is put into a game: a location within the encoding, the room one of the loaded
// rooms, every value within the far ends that play holds it to. The messages that
// name a refusal to the player are the callers': RIPRENDI's are the story's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/history.h"
#include "engine/world.h"

namespace cunicolaria {

// --- The range check -------------------------------------------------------------

// A location as the encoding has it: carried (0), lying (r) or fixed (-r) in a
// room numbered up to `rooms`, or out of play (-99). A saved state may name any
// room a table can hold; the built-in data's own locations name its rooms only.
constexpr bool valid_location(long where, long rooms = kMaxRooms) {
  return where == kNotInPlay || (where >= -rooms && where <= rooms);
}

// The first thing wrong with the saved part of a state read from outside: every
// object's location, then the sixteen saved values in file order.
struct StateFault {
  enum class Kind {
    none,
    far_value,  // a value past the far ends
    location,   // `object`'s location is outside the encoding
    room,       // the room is none of the tables' rooms
  };
  Kind kind = Kind::none;
  int object = 0;  // for a location: the object, from 1
  long value = 0;  // the value at fault
};
StateFault check_saved_values(const std::vector<long>& values, const Tables& tables);

// Puts values that check_saved_values() took into `state`: the locations of the
// tables' objects, then the sixteen saved values. Nothing else changes.
void put_saved_values(const std::vector<long>& values, int object_count, State& state);

// --- SITUAZ.SIT --------------------------------------------------------------------

// The saved game's bytes: one location a line in the console's number style, then
// the sixteen values joined by commas, every line ended by CR LF.
std::string saved_game_text(const State& state, int object_count);

// What RIPRENDI finds in a file.
struct SavedGameRead {
  enum class Problem {
    none,
    too_long,         // field `count` (from 1) is longer than any number can be
    too_many_digits,  // number `count` (from 1) holds more than the far ends
    empty,            // no byte at all
    no_number,        // bytes, but not one number in them
    too_few,          // only `count` numbers of the `wanted`
    out_of_range,     // every number there, but `fault` says what is wrong
  };
  Problem problem = Problem::none;
  std::size_t count = 0;
  std::size_t wanted = 0;  // the object count and the sixteen values
  StateFault fault;
  // With no problem: the object locations, then the sixteen values.
  std::vector<long> values;
};
// Reads numbers as the game always has: a field ends at a comma, a blank or a line
// end, and is read as a decimal number from its start (0 when it begins with none);
// after it blanks and tabs are skipped and one comma or one line end is taken (a
// CR with the LFs after it, or an LF with any CRs and LFs after it). Whatever
// follows the last number wanted is ignored.
SavedGameRead read_saved_game(std::string_view bytes, const Tables& tables);

// --- The history of the afternoon --------------------------------------------------

// The history as a text of whole numbers, for a keeper that stores it: a first
// line with the format, the object count, the number of turn starts and where the
// afternoon starts, then one line per turn start with every object's location,
// the sixteen values of the saved game, the values the saved game leaves out and
// the object the last command named. A history that lost its oldest turn starts
// at the bound has a fifth number on its first line, 1.
std::string history_text(const History& history, int object_count);

// The history as above, without its oldest turn starts (about a tenth at a time,
// the newest always kept) when it would be longer than `room`.
std::string history_text_within(const History& history, int object_count, std::size_t room);

// A history read back, or why it could not be.
struct KeptHistory {
  History history;
  // The text was one game kept before its turn start (what the browser kept
  // before it kept the history): the game goes on with a whole turn start.
  bool before_the_clock = false;
  std::string refused;  // why it was refused; empty when it was taken
};
// Checks `text` against the loaded tables as strictly as a saved game is checked.
KeptHistory read_history(std::string_view text, const Tables& tables);

}  // namespace cunicolaria
