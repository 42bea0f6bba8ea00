// Options, the choice of back-end, and one session of the game.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/disk_files.h"
#include "console/kept_game.h"
#include "console/plain_console.h"
#include "console/session_log.h"
#include "console/terminal_console.h"
#include "data/builtin_data.h"
#include "engine/session.h"
#include "story/story.h"
#include "terminal/terminal_keeper.h"
#include "version.h"

namespace {

constexpr const char* kUsage =
    "Uso: cunicolaria [--nuova] [--plain] [--log FILE] [--help] [--version]\n";

void print_help() {
  std::printf(
      "Cunicolaria %s - un'avventura testuale in italiano.\n"
      "\n"
      "Sei il rappresentante degli studenti: entro il tramonto devi portare al\n"
      "preside una petizione con dodici firme.\n"
      "\n"
      "Uso: cunicolaria [opzioni]\n"
      "  --nuova     comincia un nuovo pomeriggio senza chiedere di continuare\n"
      "              la partita in corso\n"
      "  --plain     modalità semplice: righe lette da stdin, testo su stdout\n"
      "              (si attiva da sola quando stdin o stdout non è un terminale)\n"
      "  --log FILE  registra in FILE tutto ciò che digiti (allegalo quando segnali\n"
      "              un errore): «cunicolaria --plain < FILE» riproduce la partita\n"
      "  --help      mostra questo aiuto ed esce\n"
      "  --version   mostra la versione e la licenza ed esce\n"
      "\n"
      "Durante il gioco: AIUTO mostra i comandi principali. La partita si salva con\n"
      "SALVA nel file SITUAZ.SIT della cartella corrente e si riprende con RIPRENDI.\n"
      "MAPPA elenca i luoghi in cui sei stato e le uscite che hai preso, piano per\n"
      "piano, senza costarti minuti.\n"
      "ANNULLA annulla l'ultima mossa, anche più volte di fila, e anche dopo un\n"
      "finale, rispondendo ANNULLA a «Vuoi giocare ancora ?».\n"
      "Se non sai che cosa provare, SUGGERIMENTO ti dà un suggerimento, ogni volta\n"
      "un po' più chiaro: solo la terza volta rivela la soluzione.\n"
      "\n"
      "Nel terminale la partita in corso è conservata a ogni mossa, anche se chiudi\n"
      "la finestra: alla prossima partenza ti viene chiesto se vuoi continuarla.\n"
      "È in $XDG_STATE_HOME/cunicolaria (di solito ~/.local/state/cunicolaria).\n"
      "Con --log si comincia sempre da capo e la partita in corso resta dov'è: il\n"
      "registro deve poter riprodurre la sessione dall'inizio.\n",
      CUNICOLARIA_VERSION);
}

// A command line that cannot be followed: what was wrong, named as every message
// on standard error is, then the usage.
int usage_error(const std::string& what) {
  std::fprintf(stderr, "cunicolaria: %s\n%s", what.c_str(), kUsage);
  return 2;
}

// One session on `console`, its game in progress kept by `keeper`, and written
// to `log` as it is typed when there is one; `log_error` is why the log could
// not be written to the end.
int play_session(cunicolaria::Console& console, cunicolaria::GameKeeper& keeper,
                 cunicolaria::LogFile* log, int& log_error) {
  const auto& story = cunicolaria::story_bindings();
  const auto data = cunicolaria::builtin_data();
  if (!log) return cunicolaria::play(console, story, data, keeper);
  cunicolaria::SessionLog logged(console, *log);
  const int status = cunicolaria::play(logged, story, data, keeper);
  log_error = logged.error();
  return status;
}

// A logged session in the terminal. A log plays its session back from a new
// afternoon, so this one starts from a new afternoon too and keeps nothing,
// leaving any game kept by an earlier run for the next start without --log.
int play_logged_in_terminal(cunicolaria::TerminalConsole& console, cunicolaria::LogFile& log,
                            int& log_error) {
  try {
    if (cunicolaria::KeptGameFile::game_waiting_in(cunicolaria::KeptGameFile::state_folder())) {
      console.say_and_wait(
          "Con --log si comincia da capo: la partita in corso resta per la prossima volta.");
    }
  } catch (const cunicolaria::EndOfInput&) {
    console.write("\n");
    return 0;
  } catch (const cunicolaria::EndOfOutput&) {
    return 0;
  }
  cunicolaria::KeptInMemory keeper;
  return play_session(console, keeper, &log, log_error);
}

// A session in the terminal, which keeps the game in progress in the player's
// state folder; `ask`: whether to offer the kept game before the title.
int play_in_terminal(cunicolaria::TerminalConsole& console, bool ask) {
  cunicolaria::KeptGameFile file(cunicolaria::KeptGameFile::state_folder());
  cunicolaria::TerminalKeeper keeper(console, file);
  int status = 0;
  try {
    try {
      keeper.offer(ask);
      int no_log_error = 0;
      status = play_session(console, keeper, nullptr, no_log_error);
    } catch (const cunicolaria::EndOfInput&) {
      console.write("\n");  // the keyboard ended at the question
    }
    // Left with Ctrl-D or Ctrl-C: the game waits for the next start, as it was
    // when it was last kept, which is not now after a failure to keep it.
    if (keeper.game_kept() && keeper.behind()) {
      console.say("La partita è conservata com'era prima dell'errore: potrai continuarla da lì.");
    } else if (keeper.game_kept()) {
      console.say("La partita è conservata: la prossima volta potrai continuarla.");
    }
  } catch (const cunicolaria::EndOfOutput&) {
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  bool plain = false;
  bool ask = true;
  std::optional<std::string> log_path;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--plain") {
      plain = true;
    } else if (arg == "--nuova") {
      ask = false;
    } else if (arg == "--log" || arg.starts_with("--log=")) {
      log_path = arg == "--log" ? (i + 1 < argc ? argv[++i] : "") : std::string(arg.substr(6));
      if (log_path->empty()) return usage_error("manca il nome del file dopo --log");
    } else if (arg == "--help") {
      print_help();
      return 0;
    } else if (arg == "--version") {
      std::printf("cunicolaria %s\n%s", CUNICOLARIA_VERSION, CUNICOLARIA_LICENCE);
      return 0;
    } else {
      return usage_error("opzione sconosciuta: " + std::string(arg));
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
  int log_error = 0;
  int screen_error = 0;
  std::optional<int> status;
  bool interrupted = false;
  if (!plain && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    if (auto console = cunicolaria::make_terminal_console(files)) {
      status = log ? play_logged_in_terminal(*console, *log, log_error)
                   : play_in_terminal(*console, ask);
      screen_error = console->output_error();
      interrupted = console->interrupted();
    }
  }  // the terminal is given back here, before any message below
  if (!status) {
    // A closed pipe ends the game quietly through a failed write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    cunicolaria::StdioInput in(stdin);
    cunicolaria::StdioOutput out(stdout);
    cunicolaria::PlainConsole console(in, out, files);
    // Scripts and replayed logs keep nothing: each run is the same from its start.
    cunicolaria::KeptInMemory keeper;
    status = play_session(console, keeper, log.get(), log_error);
    screen_error = console.output_error();
  }
  // A reader that went away (EPIPE) wanted no more; any other failure is a fault.
  if (screen_error != 0 && screen_error != EPIPE) {
    std::fprintf(stderr, "cunicolaria: non riesco a scrivere sull'uscita standard: %s\n",
                 cunicolaria::write_failure_text(screen_error).c_str());
    status = 1;
  }
  if (log_error != 0 && log_error != EPIPE) {
    std::fprintf(stderr, "cunicolaria: il registro %s è incompleto: %s\n", log_path->c_str(),
                 cunicolaria::write_failure_text(log_error).c_str());
    status = 1;
  }
  // Ctrl-C ends the program as the signal would, for the shell that waits on it.
  if (interrupted) {
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
  }
  return *status;
}
