// The data loader on arbitrary data text. The loader, with no console, must
// either refuse the data with the items of one "Errore" line, or give tables
// whose every number that leads into a table stays inside it. The program then
// does the same on the screen: the loading line and that error line, status 1;
// or the title screen, the introduction and a few turns over the tables taken.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/plain_console.h"
#include "engine/loader.h"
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

// Every number of the tables that play later uses to reach into a table: the
// counts within the capacities, the exits and the object locations within the
// rooms, the two searched tables in strictly ascending order.
void check_tables(const Tables& t) {
  FUZZ_CHECK(t.word_count >= 0 && t.word_count <= kMaxWords);
  FUZZ_CHECK(t.room_count >= 0 && t.room_count <= kMaxRooms);
  FUZZ_CHECK(t.action_count >= 0 && t.action_count <= kMaxActions);
  FUZZ_CHECK(t.object_count >= 0 && t.object_count <= kMaxObjects);
  for (int i = 2; i <= t.word_count; ++i) FUZZ_CHECK(t.words[i].text > t.words[i - 1].text);
  for (int i = 2; i <= t.action_count; ++i) FUZZ_CHECK(t.actions[i].key > t.actions[i - 1].key);
  for (int r = 1; r <= t.room_count; ++r) {
    const std::string& exits = t.rooms[r].exits;
    FUZZ_CHECK(exits.size() == 12);
    for (std::size_t d = 0; d < 12; d += 2) {
      const int to = (exits[d] - '0') * 10 + (exits[d + 1] - '0');
      FUZZ_CHECK(to >= 0 && to <= t.room_count);
    }
  }
  for (int k = 1; k <= t.object_count; ++k) {
    const int where = t.objects[k].initial_location;
    FUZZ_CHECK(where == kNotInPlay || (where >= -t.room_count && where <= t.room_count));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string data(reinterpret_cast<const char*>(bytes), size);
  const LoadedTables loaded = load_tables(data);
  std::string error_line;
  for (const std::string& item : loaded.error) error_line += item;
  if (loaded.error.empty()) {
    check_tables(loaded.tables);
  } else {
    FUZZ_CHECK(error_line.rfind("Errore: ", 0) == 0);
  }

  MemoryFiles files;
  StringInput keyboard{std::string(kKeys)};
  fuzz::CheckedOutput screen(1 << 22);
  PlainConsole console(keyboard, screen, files);
  const int status = play(console, story_bindings(), data);
  FUZZ_CHECK(status == (loaded.error.empty() ? 0 : 1));
  if (status == 1) {
    // A clear stop: the loading line, then what is wrong, and nothing more.
    FUZZ_CHECK(screen.text().rfind("\f\nUn attimo di pazienza...\nErrore", 0) == 0);
    FUZZ_CHECK(screen.text().back() == '\n');
  }
  return 0;
}
