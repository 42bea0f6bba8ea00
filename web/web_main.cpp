// The web edition's program: the same game on the page's console, and the
// saved-game check that the page asks of it before it takes an upload.
#include <emscripten.h>

#include <string>

#include "data/builtin_data.h"
#include "engine/loader.h"
#include "engine/session.h"
#include "story/story.h"
#include "web/browser_keeper.h"
#include "web/web_console.h"

namespace {

// clang-format off
// Tells the page that the program has stopped, and with which status.
EM_JS(void, js_program_stopped, (int status), {
  Module["host"].stopped(status);
});

// The game in progress that the page offers to continue: its length (js_take_resume
// copies it out), 0 for a new game.
EM_JS(int, js_resume_length, (), {
  return Module["host"].resumeBytes().length;
});
EM_JS(void, js_take_resume, (char* destination), {
  HEAPU8.set(Module["host"].resumeBytes(), destination);
});

EM_JS(int, js_upload_length, (), {
  return Module["host"].uploadBytes().length;
});
EM_JS(void, js_take_upload, (char* destination), {
  HEAPU8.set(Module["host"].uploadBytes(), destination);
});
EM_JS(void, js_upload_verdict, (const char* reason, int length), {
  Module["host"].uploadVerdict(UTF8ToString(reason, length));
});

// The page's language ("it", "en"), which the game starts in (web/language.js);
// the upload check's host has none, and its reason is then Italian.
EM_JS(void, js_page_language, (char* destination, int size), {
  const host = Module["host"];
  stringToUTF8(typeof host.language === "function" ? host.language() : "it", destination, size);
});
// clang-format on

cunicolaria::Language page_language() {
  char code[16] = {};
  js_page_language(code, static_cast<int>(sizeof code));
  return cunicolaria::Language::named(code).value_or(cunicolaria::kItalian);
}

std::string bytes_from(int length, void (*take)(char*)) {
  std::string bytes(static_cast<std::size_t>(length), '\0');
  if (length > 0) take(bytes.data());
  return bytes;
}

}  // namespace

// Checks the file the page holds for an upload as RIPRENDI would, and hands the
// page the reason it would print (empty when it would take the file).
extern "C" EMSCRIPTEN_KEEPALIVE void check_upload() {
  // The built-in data always loads: the game itself could not have started otherwise.
  static const cunicolaria::LoadedTables builtin =
      cunicolaria::load_tables(cunicolaria::builtin_data());
  const std::string bytes = bytes_from(js_upload_length(), js_take_upload);
  const std::string reason =
      cunicolaria::saved_game_problem(bytes, builtin.tables, page_language());
  js_upload_verdict(reason.data(), static_cast<int>(reason.size()));
}

int main() {
  int status = 0;
  {
    cunicolaria::BrowserStorage files;
    cunicolaria::WebConsole console(files);
    console.set_language(page_language());
    cunicolaria::BrowserKeeper keeper(console, bytes_from(js_resume_length(), js_take_resume));
    status = cunicolaria::play(console, cunicolaria::story_bindings(),
                               cunicolaria::Worlds{cunicolaria::builtin_data, {}}, keeper);
  }
  js_program_stopped(status);
  return status;
}
