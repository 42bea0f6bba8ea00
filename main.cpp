// Options, the choice of back-end, and one session of the game.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "console/disk_files.h"
#include "console/plain_console.h"
#include "console/terminal_console.h"
#include "data/builtin_data.h"
#include "engine/session.h"
#include "story/story.h"
#include "version.h"

namespace {

constexpr const char* kUsage = "uso: cunicolaria [--plain] [--help] [--version]\n";

void print_help() {
  std::printf(
      "Cunicolaria %s - un'avventura testuale in italiano.\n"
      "\n"
      "Sei il rappresentante degli studenti: prima del tramonto devi portare al\n"
      "preside una petizione con dodici firme.\n"
      "\n"
      "uso: cunicolaria [opzioni]\n"
      "  --plain     modo semplice: righe lette da stdin, testo su stdout\n"
      "              (scelto da solo quando stdin o stdout non sono un terminale)\n"
      "  --help      mostra questo aiuto ed esce\n"
      "  --version   mostra la versione ed esce\n"
      "\n"
      "In gioco: AIUTO mostra i comandi principali. La partita si salva con SALVA\n"
      "nel file SITUAZ.SIT della cartella corrente e si riprende con RIPRENDI.\n",
      CUNICOLARIA_VERSION);
}

}  // namespace

int main(int argc, char** argv) {
  bool plain = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--plain") {
      plain = true;
    } else if (arg == "--help") {
      print_help();
      return 0;
    } else if (arg == "--version") {
      std::printf("cunicolaria %s\n", CUNICOLARIA_VERSION);
      return 0;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }

  cunicolaria::DiskFiles files;
  const auto& story = cunicolaria::story_bindings();
  const auto data = cunicolaria::builtin_data();
  if (!plain && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    auto console = cunicolaria::make_terminal_console(files);
    if (console) return cunicolaria::play(*console, story, data);
  }
  // A closed pipe ends the game quietly through a failed write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  cunicolaria::StdioInput in(stdin);
  cunicolaria::StdioOutput out(stdout);
  cunicolaria::PlainConsole console(in, out, files);
  return cunicolaria::play(console, story, data);
}
