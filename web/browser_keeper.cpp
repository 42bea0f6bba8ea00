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

// What the page's buttons for ANNULLA offer at the line about to be read: 1 going
// back a move, 0 nothing earlier, 2 taking back the ending.
EM_JS(void, js_offer_take_back, (int what), {
  Module["host"].offerTakeBack(what);
});

// The hints told in the game in progress, in a storage item of their own (the
// page forgets it with the game, as HINTS_KEY in web/host.js); an empty text
// forgets them. Without storage they live only as long as the page.
EM_JS(void, js_keep_hints, (const char* text, int length), {
  try {
    if (length === 0) {
      window.localStorage.removeItem("cunicolaria:suggerimenti-in-corso");
    } else {
      window.localStorage.setItem("cunicolaria:suggerimenti-in-corso", UTF8ToString(text, length));
    }
  } catch (error) {
  }
});

// The hints kept: their length (js_take_hints then copies them out), 0 for none.
EM_JS(int, js_kept_hints_length, (), {
  try {
    Module["keptHints"] = window.localStorage.getItem("cunicolaria:suggerimenti-in-corso") || "";
  } catch (error) {
    Module["keptHints"] = "";
  }
  return lengthBytesUTF8(Module["keptHints"]);
});
EM_JS(void, js_take_hints, (char* destination, int size), {
  stringToUTF8(Module["keptHints"], destination, size);
  Module["keptHints"] = "";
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
  js_keep_hints("", 0);
  going_on_ = false;
}

void BrowserKeeper::saved_game_restored() {
  js_game_restored();
}

void BrowserKeeper::refused(std::string_view reason) {
  console_.flush();
  js_kept_game_refused(reason.data(), static_cast<int>(reason.size()));
  js_keep_hints("", 0);
  going_on_ = false;
}

void BrowserKeeper::keep_hints(std::string_view hints) {
  js_keep_hints(hints.data(), static_cast<int>(hints.size()));
}

std::string BrowserKeeper::kept_hints() {
  if (!going_on_) return {};
  going_on_ = false;  // asked once: from here on the edition holds them
  const int length = js_kept_hints_length();
  std::string hints(static_cast<std::size_t>(length) + 1, '\0');
  js_take_hints(hints.data(), length + 1);
  hints.resize(static_cast<std::size_t>(length));
  return hints;
}

void BrowserKeeper::reading_command(bool can_go_back) {
  js_offer_take_back(can_go_back ? 1 : 0);
}

void BrowserKeeper::reading_play_again() {
  js_offer_take_back(2);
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
