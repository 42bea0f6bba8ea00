// The terminal back-end: raw keys through termios, ANSI screen control, real pauses.
#pragma once

#include <memory>

#include "console/console.h"

namespace cunicolaria {

// A console on the process's terminal (stdin and stdout are terminals). The
// terminal's settings are given back as they were found when it is destroyed,
// on every signal that ends the program, and around a stop with Ctrl-Z.
std::unique_ptr<Console> make_terminal_console(FileStore& files);

}  // namespace cunicolaria
