// LINGUA (or LANGUAGE) with a language's code, at any prompt: the game goes on in
// that language at once, costing no minute. The state, the history, the map and
// the hints are numbers and carry over untouched.
#pragma once

#include <optional>
#include <string_view>

#include "data/messages.h"

namespace cunicolaria {

class Game;

// The language that `line` asks for when it is the word with a code the game has
// ("LINGUA EN", "language it"); empty for any other line, the word alone included.
std::optional<Language> language_asked(std::string_view line);

// Carries out `line` when it is the word, alone or with a code ("LINGUA EN"), in
// any case, and the vocabulary lacks the word; false for any other line.
bool run_language_word(Game& game, std::string_view line);

}  // namespace cunicolaria
