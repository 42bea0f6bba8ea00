#include "console/terminal_console.h"

namespace cunicolaria {

// Placeholder until the terminal back-end lands: the game falls back to plain mode.
std::unique_ptr<Console> make_terminal_console(FileStore&) { return nullptr; }

}  // namespace cunicolaria
