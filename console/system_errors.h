// Why a system call failed, in the game's own words, for the causes that do not
// depend on what was being done with the file, and the wordings that the saved
// game's messages and the log's share.
#pragma once

#include <string>

#include "data/messages.h"

namespace cunicolaria {

// A short phrase in `language` for `error` (an errno value), about the file `name`: the
// disk full or read-only, a file too big, too many links or open files, an
// input/output error, and "errore di sistema n. N" for any cause without a
// phrase of its own.
std::string system_error_text(int error, const std::string& name, Language language = kItalian);

// A file that exists and whose write permission is off for us.
std::string write_protected_text(const std::string& name, Language language = kItalian);
// A folder in which we may make no file: the one wording of a denied permission
// to write, for the saved game and for the log alike.
std::string folder_denied_text(Language language = kItalian);

}  // namespace cunicolaria
