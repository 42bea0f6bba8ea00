// The built-in data text, embedded in the program when it is built.
#pragma once

#include <string_view>

namespace cunicolaria {

std::string_view builtin_data();

}  // namespace cunicolaria
