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
