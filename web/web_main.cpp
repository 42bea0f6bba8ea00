// The web edition's program: the same game on the page's terminal.
#include <emscripten.h>

#include "console/web_console.h"
#include "data/builtin_data.h"
#include "engine/session.h"
#include "story/story.h"

namespace {

// clang-format off
// Tells the page that the program has stopped, and with which status.
EM_JS(void, js_program_stopped, (int status), {
  Module["host"].stopped(status);
});
// clang-format on

}  // namespace

int main() {
  int status = 0;
  {
    cunicolaria::BrowserStorage files;
    cunicolaria::WebConsole console(files);
    status = cunicolaria::play(console, cunicolaria::story_bindings(), cunicolaria::builtin_data());
  }
  js_program_stopped(status);
  return status;
}
