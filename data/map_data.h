// The map's names and layout (data/map.txt), embedded in the program when it is built.
#pragma once

#include <string_view>

namespace cunicolaria {

std::string_view map_data();

}  // namespace cunicolaria
