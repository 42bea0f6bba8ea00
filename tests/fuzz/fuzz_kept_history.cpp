// The reader of the kept history (the terminal's game in progress, the page's
// kept game) on arbitrary bytes: whatever it is given it either refuses with one
// of its short reasons, or takes a history that play could have made, and then
// writing that history and reading it back gives the very same history, and
// writing it again the very same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/utf8.h"
#include "engine/state_formats.h"
#include "tests/fuzz/harness.h"

using namespace cunicolaria;

namespace {

bool same_history(const History& a, const History& b) {
  return a.turns() == b.turns() && a.afternoon_start() == b.afternoon_start();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Tables& tables = fuzz::builtin_tables();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const KeptHistory kept = read_history(bytes, tables);
  if (!kept.refused.empty()) {
    // A reason the player reads after "Metto da parte la partita in corso: ".
    FUZZ_CHECK(kept.history.empty());
    FUZZ_CHECK(fuzz::valid_utf8(kept.refused));
    FUZZ_CHECK(utf8::length(kept.refused) <= 40);
    return 0;
  }
  const History& history = kept.history;
  FUZZ_CHECK(!history.empty());
  FUZZ_CHECK(history.size() <= History::kMostTurnStarts);
  FUZZ_CHECK(history.afternoon_start() < history.size());

  const std::string written = history_text(history, tables.object_count);
  const KeptHistory again = read_history(written, tables);
  FUZZ_CHECK(again.refused.empty());
  FUZZ_CHECK(!again.before_the_clock);
  FUZZ_CHECK(same_history(again.history, history));
  FUZZ_CHECK(history_text(again.history, tables.object_count) == written);
  return 0;
}
