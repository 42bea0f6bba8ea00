// What a page beside the game's text is told of the game, and the little it asks
// of it: which line the game reads (for its buttons for ANNULLA), RIPRENDI's
// success, the drawing of the map, and the replies of its own controls for the
// edition's words. The terminal and the plain mode have no page: their onlooker
// hears nothing and asks nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cunicolaria {

class Onlooker {
 public:
  virtual ~Onlooker() = default;

  // The game is about to read a command; `can_go_back` says whether ANNULLA has a
  // turn start to go back to. A page enables its button for ANNULLA by it.
  virtual void reading_command(bool /*can_go_back*/) {}
  // The game is about to read the answer to the play-again question, after an
  // ending that ANNULLA can take back.
  virtual void reading_play_again() {}
  // RIPRENDI took the saved game. It prints nothing then; a page whose player
  // sees no file may say so beside the game's screen.
  virtual void saved_game_restored() {}

  // Whether the onlooker draws the map: the others are spared drawing it every turn.
  virtual bool draws_map() const { return false; }
  // The drawing of the map (map_drawing()) at every turn start.
  virtual void map_drawn(std::string_view /*drawing*/) {}
  // Whether the player emptied the map since the last turn start; the map then
  // starts again from the room of that turn start.
  virtual bool map_emptied() { return false; }

  // Whether the line just read at the prompt came from the page's own control
  // for an edition word rather than from the player's typing: the word's reply
  // then goes to replied_beside(), not to the game's text, and the game reads
  // the command line again without a turn of its own.
  virtual bool asked_beside() { return false; }
  // The reply to such a line, one text a line of the game's.
  virtual void replied_beside(const std::vector<std::string>& /*lines*/) {}
};

}  // namespace cunicolaria
