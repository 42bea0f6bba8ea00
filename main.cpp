// Options, the choice of back-end, and one session of the game.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/disk_files.h"
#include "console/plain_console.h"
#include "console/session_log.h"
#include "console/terminal_console.h"
#include "data/builtin_data.h"
#include "engine/session.h"
#include "story/story.h"
#include "version.h"

namespace {

constexpr const char* kUsage = "uso: cunicolaria [--plain] [--log FILE] [--help] [--version]\n";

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
      "  --log FILE  scrive in FILE tutto ciò che digiti: `cunicolaria --plain < FILE`\n"
      "              rigioca la partita; allegalo quando segnali un errore\n"
      "  --help      mostra questo aiuto ed esce\n"
      "  --version   mostra la versione ed esce\n"
      "\n"
      "In gioco: AIUTO mostra i comandi principali. La partita si salva con SALVA\n"
      "nel file SITUAZ.SIT della cartella corrente e si riprende con RIPRENDI.\n",
      CUNICOLARIA_VERSION);
}

// One session on `console`, written to `log` as it is typed when there is one.
int play_session(cunicolaria::Console& console, cunicolaria::LogFile* log, bool& log_failed) {
  const auto& story = cunicolaria::story_bindings();
  const auto data = cunicolaria::builtin_data();
  if (!log) return cunicolaria::play(console, story, data);
  cunicolaria::SessionLog logged(console, *log);
  const int status = cunicolaria::play(logged, story, data);
  log_failed = logged.failed();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  bool plain = false;
  std::optional<std::string> log_path;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--plain") {
      plain = true;
    } else if (arg == "--log" && i + 1 < argc) {
      log_path = argv[++i];
    } else if (arg.starts_with("--log=")) {
      log_path = std::string(arg.substr(6));
    } else if (arg == "--help") {
      print_help();
      return 0;
    } else if (arg == "--version") {
      std::printf("cunicolaria %s\n%s", CUNICOLARIA_VERSION, CUNICOLARIA_LICENCE);
      return 0;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }

  std::unique_ptr<cunicolaria::LogFile> log;
  if (log_path) {
    std::string reason;
    log = cunicolaria::LogFile::open(*log_path, reason);
    if (!log) {
      std::fprintf(stderr, "cunicolaria: non riesco a scrivere il registro %s: %s\n",
                   log_path->c_str(), reason.c_str());
      return 2;
    }
    // A log sent to a pipe that closes ends the log, not the game.
    std::signal(SIGPIPE, SIG_IGN);
  }

  cunicolaria::DiskFiles files;
  bool log_failed = false;
  std::optional<int> status;
  if (!plain && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    if (auto console = cunicolaria::make_terminal_console(files)) {
      status = play_session(*console, log.get(), log_failed);
    }
  }  // the terminal is given back here, before any message below
  if (!status) {
    // A closed pipe ends the game quietly through a failed write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    cunicolaria::StdioInput in(stdin);
    cunicolaria::StdioOutput out(stdout);
    cunicolaria::PlainConsole console(in, out, files);
    status = play_session(console, log.get(), log_failed);
  }
  if (log_failed) {
    std::fprintf(stderr, "cunicolaria: il registro %s è incompleto: scrittura non riuscita\n",
                 log_path->c_str());
  }
  return *status;
}
