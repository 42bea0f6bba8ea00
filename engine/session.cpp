#include "engine/session.h"

#include "engine/game.h"

namespace cunicolaria {

int play(Console& console, const StoryBindings& story, std::string_view data) {
  Screen screen(console);
  while (true) {
    try {
      Game game(screen, story, data);
      game.run();
    } catch (const GameEnd& end) {
      if (end.kind == GameEnd::Kind::restart) continue;
      try {
        console.flush();
      } catch (const EndOfOutput&) {
      }
      return end.kind == GameEnd::Kind::failed ? 1 : 0;
    } catch (const EndOfInput&) {
      try {
        screen.end_open_line();
        console.flush();
      } catch (const EndOfOutput&) {
      }
      return 0;
    } catch (const EndOfOutput&) {
      return 0;
    }
  }
}

}  // namespace cunicolaria
