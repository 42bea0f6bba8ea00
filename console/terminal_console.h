// The terminal back-end: raw keys through termios, ANSI screen control, real pauses;
// on a terminal that takes no escape sequences, its own line discipline instead.
#pragma once

#include <memory>

#include "console/console.h"

namespace cunicolaria {

class TerminalConsole : public Console {
 public:
  // The errno of the write that the terminal refused; 0 while none was refused.
  virtual int output_error() const = 0;

  // Shows a line of the edition's own, not the game's, at the start of a row,
  // broken between words to fit the window.
  virtual void say(std::string_view text) = 0;
  // The same, then how to go on, and waits for a key; EndOfInput when the
  // keyboard is gone.
  virtual void say_and_wait(std::string_view text) = 0;
  // Whether Ctrl-C ended the game: every wait then ends as at the end of input,
  // and the program is to end with SIGINT once the terminal is given back.
  virtual bool interrupted() const = 0;
};

// A console on the process's terminal (stdin and stdout are terminals), or empty
// when the terminal cannot be used. The terminal's settings are given back as
// they were found when it is destroyed, on every signal that ends the program,
// and around a stop with Ctrl-Z; after any stop they are taken again. Ctrl-C ends
// the game as Ctrl-D does, and interrupted() tells it.
//
// When TERM is "dumb" or unset no escape sequence is written and the terminal
// keeps its own line editing: lines end with Enter, and a wait for a key goes
// on with the next line, an empty one too.
//
// A window smaller than the game's 80 x 25 is told once, before anything else,
// naming what is short. A narrower one joins the rows of a paragraph of prose and
// breaks them again between words at its own width, and cuts rows
// laid out by columns at its edge; in a smaller one a page that would scroll out
// of sight before the player reads it waits at the window's foot for a key
// (for Enter, when TERM is "dumb" or unset).
std::unique_ptr<TerminalConsole> make_terminal_console(FileStore& files);

}  // namespace cunicolaria
