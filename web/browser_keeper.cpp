#include "web/browser_keeper.h"

#include <emscripten.h>

namespace cunicolaria {

namespace {

// clang-format off
// The game in progress as text; an empty text forgets it.
EM_JS(void, js_keep_game, (const char* text, int length), {
  Module["host"].keepGame(UTF8ToString(text, length));
});

EM_JS(void, js_game_restored, (), {
  Module["host"].gameRestored();
});

EM_JS(void, js_kept_game_refused, (const char* reason, int length), {
  Module["host"].keptGameRefused(UTF8ToString(reason, length));
});
// The map panel of the page (web/map.js); a module without one keeps no map.
EM_JS(int, js_kept_map_length, (), {
  const map = Module["map"];
  Module["keptMap"] = map ? new TextEncoder().encode(map.keptKnowledge()) : new Uint8Array();
  return Module["keptMap"].length;
});
EM_JS(void, js_take_kept_map, (char* destination), {
  HEAPU8.set(Module["keptMap"], destination);
  Module["keptMap"] = undefined;
});
EM_JS(void, js_keep_map, (const char* knowledge, int knowledge_length, const char* drawing,
                          int drawing_length), {
  const map = Module["map"];
  if (map) map.keep(UTF8ToString(knowledge, knowledge_length), UTF8ToString(drawing, drawing_length));
});
EM_JS(int, js_map_forgotten, (), {
  const map = Module["map"];
  return map && map.takeForgetting() ? 1 : 0;
});
// clang-format on

}  // namespace

// The page keeps its text with the game: all of it up to this point first.
void BrowserKeeper::keep(const History& history, int object_count) {
  console_.flush();
  const std::string text = history_text(history, object_count);
  js_keep_game(text.data(), static_cast<int>(text.size()));
}

void BrowserKeeper::forget() {
  console_.flush();
  js_keep_game("", 0);
}

void BrowserKeeper::saved_game_restored() {
  js_game_restored();
}

void BrowserKeeper::refused(std::string_view reason) {
  console_.flush();
  js_kept_game_refused(reason.data(), static_cast<int>(reason.size()));
}

}  // namespace cunicolaria

namespace cunicolaria {

std::string BrowserKeeper::kept_map() {
  std::string text(static_cast<std::size_t>(js_kept_map_length()), '\0');
  if (!text.empty()) js_take_kept_map(text.data());
  return text;
}

void BrowserKeeper::keep_map(std::string_view knowledge, std::string_view drawing) {
  js_keep_map(knowledge.data(), static_cast<int>(knowledge.size()), drawing.data(),
              static_cast<int>(drawing.size()));
}

bool BrowserKeeper::map_forgotten() {
  return js_map_forgotten() != 0;
}

}  // namespace cunicolaria
