// The texts of SUGGERIMENTO (data/hints.txt), embedded in the program when it is
// built.
#pragma once

#include <string_view>

namespace cunicolaria {

std::string_view hint_data();

}  // namespace cunicolaria
