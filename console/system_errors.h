// Why a system call failed, in the game's own words, for the causes that do not
// depend on which file it was or what was being done with it.
#pragma once

#include <string>

namespace cunicolaria {

// A short Italian phrase for `error` (an errno value): the disk full or read-only,
// a file too big, too many links or open files, an input/output error, and
// "errore di sistema n. N" for any cause without a phrase of its own.
std::string system_error_text(int error);

}  // namespace cunicolaria
