// The data loader on arbitrary data text. The program must either refuse the
// data with its one "Errore" line and status 1, or load it and play: the title
// screen, the introduction and a few turns over whatever tables it holds, with
// every number from the data kept inside its table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/plain_console.h"
#include "engine/session.h"
#include "story/story.h"
#include "tests/fuzz/harness.h"
#include "tests/support/memory_files.h"

using namespace cunicolaria;

namespace {

// Spaces through the title screen and the introduction, then a short walk that
// reads rooms, exits, words, actions and objects of the loaded tables.
constexpr std::string_view kKeys =
    "          \n"
    "N\nS\nE\nO\nA\nB\n?\nINVENTARIO\nESAMINA\nPRENDI LIBRO\nLASCIA LIBRO\n"
    "GUARDA OROLOGIO\nAIUTO\nVAI\nSALVA\nRIPRENDI\nFD\nFA\nFM\nFO\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string data(reinterpret_cast<const char*>(bytes), size);
  MemoryFiles files;
  StringInput keyboard{std::string(kKeys)};
  fuzz::CheckedOutput screen(1 << 22);
  PlainConsole console(keyboard, screen, files);

  const int status = play(console, story_bindings(), data);
  FUZZ_CHECK(status == 0 || status == 1);
  if (status == 1) {
    // A clear stop: the loading line, then what is wrong, and nothing more.
    FUZZ_CHECK(screen.text().rfind("\f\nUn attimo di pazienza...\nErrore", 0) == 0);
  }
  return 0;
}
