// The built-in data text, embedded in the program when it is built: one world
// for every language, with the same tables, numbers and codes.
#pragma once

#include <string_view>

#include "data/messages.h"

namespace cunicolaria {

std::string_view builtin_data(Language language = kItalian);

}  // namespace cunicolaria
