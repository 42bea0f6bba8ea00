// The web edition's program: the same game on the page's console, and the
// saved-game check that the page asks of it before it takes an upload.
#include <emscripten.h>

#include <string>

#include "data/builtin_data.h"
#include "data/language_pack.h"
#include "engine/loader.h"
#include "engine/session.h"
#include "story/story.h"
#include "web/browser_keeper.h"
#include "web/page.h"
#include "web/web_console.h"

namespace {

// The page's language, when the program can have its texts (the page fetches a
// language's pack before it starts a game in it); Italian otherwise.
cunicolaria::Language page_language() {
  const auto language = cunicolaria::Language::named(cunicolaria::page::language());
  return language && language->available() ? *language : cunicolaria::kItalian;
}

}  // namespace

// Checks the file the page holds for an upload as RIPRENDI would, and hands the
// page the reason it would print (empty when it would take the file).
extern "C" EMSCRIPTEN_KEEPALIVE void check_upload() {
  cunicolaria::set_language_pack_source(cunicolaria::page::language_pack);
  // The built-in data always loads: the game itself could not have started otherwise.
  static const cunicolaria::LoadedTables builtin =
      cunicolaria::load_tables(cunicolaria::builtin_data());
  cunicolaria::page::upload_verdict(cunicolaria::saved_game_problem(
      cunicolaria::page::upload(), builtin.tables, page_language()));
}

int main() {
  cunicolaria::set_language_pack_source(cunicolaria::page::language_pack);
  int status = 0;
  {
    cunicolaria::BrowserStorage files;
    cunicolaria::WebConsole console(files);
    console.set_language(page_language());
    cunicolaria::BrowserKeeper keeper(console, cunicolaria::page::resumed_game());
    cunicolaria::BrowserPage page;
    status = cunicolaria::play(console, cunicolaria::story_bindings(),
                               cunicolaria::Worlds{cunicolaria::builtin_data, {}}, keeper, page);
  }
  cunicolaria::page::stopped(status);
  return status;
}
