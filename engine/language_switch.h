// LINGUA (or LANGUAGE) with a language's code, at any prompt: the game goes on in
// that language at once, costing no minute. The state, the history, the map and
// the hints are numbers and carry over untouched.
#pragma once

#include <string_view>

namespace cunicolaria {

class Game;

// Carries out `line` when it is the word, alone or with a code ("LINGUA EN"), in
// any case, and the vocabulary lacks the word; false for any other line.
bool run_language_word(Game& game, std::string_view line);

}  // namespace cunicolaria
