// Loading the built-in data: the four tables after the titles, with the order of
// the two searched ones checked, as a function of the data text alone. It prints
// nothing and reads no keyboard, so that whatever needs the tables (the game at
// start-up, the browser's check of an upload, the tests, the fuzzer) calls it
// without a console; the game prints the loading line and any error line itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/messages.h"
#include "engine/world.h"

namespace cunicolaria {

// The tables, or why the data was refused.
struct LoadedTables {
  Tables tables;  // complete only when `error` is empty
  // The one error line, as the items it is printed in ("Errore: ", a word,
  // " <= ", another word), each of which the screen keeps whole; empty when the
  // data was taken.
  std::vector<std::string> error;
  // The same line in `language`, as its items.
  std::vector<std::string> error_in(Language language) const;

  // The line's Italian text with "%s" for each of its values, when it is one item.
  std::string error_pattern;
  std::vector<std::string> error_values;
};

LoadedTables load_tables(std::string_view data);

// The titles section, read from the very first item of the data.
std::vector<std::string> read_titles(std::string_view data);

}  // namespace cunicolaria
