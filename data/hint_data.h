// The texts of SUGGERIMENTO (data/hints.txt, data/<code>/hints.txt), embedded in
// the program when it is built.
#pragma once

#include <string_view>

#include "data/messages.h"

namespace cunicolaria {

std::string_view hint_data(Language language = kItalian);

}  // namespace cunicolaria
