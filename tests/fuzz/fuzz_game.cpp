// A whole run of the program in plain mode, fed arbitrary keyboard bytes: title,
// turns, endings, restarts and the saved game, all in memory. The run must end
// with status 0 when the keys run out (or the screen closes), show nothing a
// terminal could take for a command, and leave behind only a well-formed save.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/plain_console.h"
#include "data/builtin_data.h"
#include "engine/session.h"
#include "story/story.h"
#include "tests/fuzz/harness.h"
#include "tests/support/memory_files.h"

using namespace cunicolaria;

namespace {
// Far more than any sequence of keys of the fuzzer's lengths can show through
// the game's own texts; past it the screen closes and the game must stop quietly.
constexpr std::size_t kScreenLimit = 1 << 24;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryFiles files;
  StringInput keyboard(std::string(reinterpret_cast<const char*>(data), size));
  fuzz::CheckedOutput screen(kScreenLimit, /*keep_text=*/false);
  PlainConsole console(keyboard, screen, files);

  const int status = play(console, story_bindings(), builtin_data());
  FUZZ_CHECK(status == 0);

  // The game keeps one file, and what it keeps is exactly what save writes.
  for (const auto& [name, bytes] : files.files) {
    FUZZ_CHECK(name == "SITUAZ.SIT");
    FUZZ_CHECK(fuzz::canonical_save_file(bytes, fuzz::builtin_tables().object_count));
  }
  return 0;
}
