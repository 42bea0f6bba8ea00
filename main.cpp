// Options, the choice of back-end, and one session of the game.
#include <fcntl.h>
#include <sys/stat.h>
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
#include "console/save_target.h"
#include "console/session_log.h"
#include "console/terminal_console.h"
#include "data/builtin_data.h"
#include "engine/loader.h"
#include "engine/session.h"
#include "remglk/remglk_session.h"
#include "story/story.h"
#include "terminal/terminal_keeper.h"
#include "version.h"

namespace {

using cunicolaria::N_;
using cunicolaria::tr;

constexpr const char* kUsage =
    N_("Uso: cunicolaria [--nuova] [--plain] [--log FILE] [--remglk [OPZIONI JSON]]\n"
       "                 [--lingua L] [--help] [--version] [MONDO]\n");

void print_help(cunicolaria::Language language) {
  std::printf(cunicolaria::tr(
                  language,
                  "Cunicolaria %s - un'avventura testuale in italiano.\n"
                  "\n"
                  "Sei il rappresentante degli studenti: entro il tramonto devi portare al\n"
                  "preside una petizione con dodici firme.\n"
                  "\n"
                  "Uso: cunicolaria [opzioni]\n"
                  "  --nuova     comincia un nuovo pomeriggio senza chiedere di continuare\n"
                  "              la partita in corso\n"
                  "  --lingua L  gioca in italiano (it) o in inglese (en); di solito la lingua\n"
                  "              viene dall'ambiente (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)\n"
                  "  --plain     modalità semplice: righe lette da stdin, testo su stdout\n"
                  "              (si attiva da sola quando stdin o stdout non è un terminale)\n"
                  "  --log FILE  registra in FILE tutto ciò che digiti (allegalo quando segnali\n"
                  "              un errore): «cunicolaria --plain < FILE» riproduce la partita\n"
                  "  --remglk    parla con gli strumenti della narrativa interattiva (JSON di\n"
                  "              RemGlk e GlkOte) su stdin e stdout, con queste opzioni:\n"
                  "    -fixmetrics, -fm        comincia senza aspettare l'evento init\n"
                  "    -width N, -height N     le misure della finestra, con -fixmetrics\n"
                  "    -singleturn             un evento per ogni avvio del gioco\n"
                  "    --autosave              conserva la partita dopo ogni aggiornamento\n"
                  "    --autorestore           riprende la partita conservata\n"
                  "    -autometrics            le misure vengono dalla partita conservata\n"
                  "    --autodir CARTELLA      dove conservarla (di solito la cartella corrente)\n"
                  "  MONDO       un file del mondo nel formato di cunicolaria.dat (di solito il\n"
                  "              mondo incluso nel gioco)\n"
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
                  "registro deve poter riprodurre la sessione dall'inizio.\n"
                  "\n"
                  "LINGUA EN, in qualsiasi momento della partita, passa all'inglese (LINGUA IT\n"
                  "torna all'italiano), senza costarti minuti: la partita resta la stessa.\n")
                  .data(),
              CUNICOLARIA_VERSION);
}

// A command line that cannot be followed: what was wrong, named as every message
// on standard error is, then the usage.
int usage_error(cunicolaria::Language language, const std::string& what) {
  std::fprintf(stderr, "cunicolaria: %s\n%s", what.c_str(),
               std::string(cunicolaria::tr(language, kUsage)).c_str());
  return 2;
}

const char* environment(const char* name) {
  return std::getenv(name);
}

// One session on `console`, its game in progress kept by `keeper`, and written
// to `log` as it is typed when there is one; `log_error` is why the log could
// not be written to the end.
int play_session(cunicolaria::Console& console, cunicolaria::GameKeeper& keeper,
                 cunicolaria::Worlds worlds, cunicolaria::LogFile* log, int& log_error) {
  const auto& story = cunicolaria::story_bindings();
  if (!log) return cunicolaria::play(console, story, worlds, keeper);
  cunicolaria::SessionLog logged(console, *log);
  const int status = cunicolaria::play(logged, story, worlds, keeper);
  log_error = logged.error();
  return status;
}

// A logged session in the terminal. A log plays its session back from a new
// afternoon, so this one starts from a new afternoon too and keeps nothing,
// leaving any game kept by an earlier run for the next start without --log.
int play_logged_in_terminal(cunicolaria::TerminalConsole& console, cunicolaria::Worlds worlds,
                            cunicolaria::LogFile& log, int& log_error) {
  try {
    if (cunicolaria::KeptGameFile::game_waiting_in(cunicolaria::KeptGameFile::state_folder())) {
      console.say_and_wait(tr(console.language(),
                              "Con --log si comincia da capo: la partita in "
                              "corso resta per la prossima volta."));
    }
  } catch (const cunicolaria::EndOfInput&) {
    console.write("\n");
    return 0;
  } catch (const cunicolaria::EndOfOutput&) {
    return 0;
  }
  cunicolaria::KeptInMemory keeper;
  return play_session(console, keeper, worlds, &log, log_error);
}

// A session in the terminal, which keeps the game in progress in the player's
// state folder; `ask`: whether to offer the kept game before the title.
int play_in_terminal(cunicolaria::TerminalConsole& console, cunicolaria::Worlds worlds, bool ask) {
  cunicolaria::KeptGameFile file(cunicolaria::KeptGameFile::state_folder(), console.language());
  cunicolaria::TerminalKeeper keeper(console, file);
  int status = 0;
  try {
    try {
      keeper.offer(ask);
      int no_log_error = 0;
      status = play_session(console, keeper, worlds, nullptr, no_log_error);
    } catch (const cunicolaria::EndOfInput&) {
      console.write("\n");  // the keyboard ended at the question
    }
    // Left with Ctrl-D or Ctrl-C: the game waits for the next start, as it was
    // when it was last kept, which is not now after a failure to keep it.
    if (keeper.game_kept() && keeper.behind()) {
      console.say(tr(console.language(),
                     "La partita è conservata com'era prima dell'errore: "
                     "potrai continuarla da lì."));
    } else if (keeper.game_kept()) {
      console.say(
          tr(console.language(), "La partita è conservata: la prossima volta potrai continuarla."));
    }
  } catch (const cunicolaria::EndOfOutput&) {
  }
  return status;
}

// The world file named on the command line, whole: a regular file of at most
// 1 MiB; empty with `reason` set when it cannot be read.
std::optional<std::string> read_world(const std::string& path, cunicolaria::Language language,
                                      std::string& reason) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  const auto failed = [&](int error) {
    reason =
        cunicolaria::DiskFiles::reason_for(error, cunicolaria::DiskFiles::Doing::loading, name);
    return std::nullopt;
  };
  cunicolaria::Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0) return failed(errno);
  constexpr off_t kMostBytes = 1 << 20;
  if (!S_ISREG(info.st_mode)) {
    reason = tr(language, "non è un file vero e proprio");
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return failed(errno);
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (info.st_size > kMostBytes || text.size() > static_cast<std::size_t>(kMostBytes)) {
      reason = tr(language, "è più grande di 1 MiB");
      return std::nullopt;
    }
  }
  return text;
}

// A window size given on the command line: a whole number of characters.
std::optional<double> size_argument(std::string_view text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos) {
    return std::nullopt;
  }
  const int value = std::stoi(std::string(text));
  if (value < 1) return std::nullopt;
  return value;
}

// `arg` is `name` with one or two dashes, as the IF tools write their options.
bool tool_option(std::string_view arg, std::string_view name) {
  if (arg.starts_with("--"))
    arg.remove_prefix(2);
  else if (arg.starts_with("-"))
    arg.remove_prefix(1);
  else
    return false;
  return arg == name;
}

}  // namespace

int main(int argc, char** argv) {
  cunicolaria::Language language = cunicolaria::Language::from_environment(environment);
  bool plain = false;
  bool help = false;
  bool version = false;
  bool ask = true;
  bool remglk = false;
  bool remglk_option = false;  // one of the options that only the JSON mode takes
  cunicolaria::RemGlkOptions tool;
  std::optional<std::string> world_path;
  std::optional<std::string> log_path;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value_of = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "--remglk") {
      remglk = true;
    } else if (tool_option(arg, "fixmetrics") || tool_option(arg, "fm")) {
      tool.fixed_metrics = remglk_option = true;
    } else if (tool_option(arg, "width") || tool_option(arg, "height")) {
      const bool width = tool_option(arg, "width");
      const auto value = value_of();
      const auto size = value ? size_argument(*value) : std::nullopt;
      if (!size) {
        return usage_error(language, cunicolaria::fill(tr(language,
                                                          "dopo %s serve un numero intero "
                                                          "da 1 a 99999"),
                                                       {std::string(arg)}));
      }
      (width ? tool.metrics.width : tool.metrics.height) = *size;
      remglk_option = true;
    } else if (tool_option(arg, "singleturn")) {
      tool.single_turn = remglk_option = true;
    } else if (tool_option(arg, "autosave")) {
      tool.autosave = remglk_option = true;
    } else if (tool_option(arg, "autorestore")) {
      tool.autorestore = remglk_option = true;
    } else if (tool_option(arg, "autometrics")) {
      tool.autometrics = remglk_option = true;
    } else if (tool_option(arg, "autodir")) {
      const auto value = value_of();
      if (!value || value->empty()) {
        return usage_error(
            language, std::string(tr(language, "manca il nome della cartella dopo --autodir")));
      }
      tool.autodir = *value;
      remglk_option = true;
    } else if (!arg.empty() && arg.front() != '-') {
      if (world_path) {
        return usage_error(language,
                           cunicolaria::fill(tr(language, "un solo file del mondo, non anche %s"),
                                             {std::string(arg)}));
      }
      world_path = std::string(arg);
    } else if (arg == "--plain") {
      plain = true;
    } else if (arg == "--nuova") {
      ask = false;
    } else if (arg == "--log" || arg.starts_with("--log=")) {
      log_path = arg == "--log" ? (i + 1 < argc ? argv[++i] : "") : std::string(arg.substr(6));
      if (log_path->empty()) {
        return usage_error(language,
                           std::string(tr(language, "manca il nome del file dopo --log")));
      }
    } else if (arg == "--lingua" || arg.starts_with("--lingua=")) {
      const std::string code =
          arg == "--lingua" ? (i + 1 < argc ? argv[++i] : "") : std::string(arg.substr(9));
      const auto chosen = cunicolaria::Language::named(code);
      if (!chosen) {
        return usage_error(language, cunicolaria::fill(tr(language,
                                                          "lingua sconosciuta: «%s» "
                                                          "(it oppure en)"),
                                                       {code}));
      }
      language = *chosen;
    } else if (arg == "--help") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else {
      return usage_error(
          language, cunicolaria::fill(tr(language, "opzione sconosciuta: %s"), {std::string(arg)}));
    }
  }
  // --help and --version in the language chosen, wherever --lingua stands.
  if (help) {
    print_help(language);
    return 0;
  }
  if (version) {
    std::printf("cunicolaria %s\n%s", CUNICOLARIA_VERSION,
                std::string(tr(language, CUNICOLARIA_LICENCE)).c_str());
    return 0;
  }

  if (remglk_option && !remglk) {
    return usage_error(language, std::string(tr(language,
                                                "le opzioni degli strumenti JSON valgono solo "
                                                "con --remglk")));
  }
  if (remglk && (plain || log_path)) {
    return usage_error(language,
                       std::string(tr(language, "--remglk non va con --plain né con --log")));
  }

  // The world: the built-in one of each language, or a world file loaded and
  // checked as the built-in one is, for every language.
  std::string world_text;
  cunicolaria::Worlds worlds{cunicolaria::builtin_data, {}};
  if (world_path) {
    std::string reason;
    auto text = read_world(*world_path, language, reason);
    if (!text) {
      std::fprintf(stderr, "cunicolaria: %s\n",
                   cunicolaria::fill(tr(language, "non riesco a leggere il mondo %s: %s"),
                                     {*world_path, reason})
                       .c_str());
      return 1;
    }
    world_text = std::move(*text);
    worlds = cunicolaria::Worlds{nullptr, world_text};
  }
  // A world given by path is checked before any screen is drawn, and the JSON mode
  // needs the tables for its status line; otherwise the game's own load is the
  // only one, so a start-up reads the built-in world once.
  std::optional<cunicolaria::LoadedTables> loaded;
  if (world_path || remglk) {
    loaded = cunicolaria::load_tables(worlds(language));
    if (!loaded->error.empty()) {
      std::string message;
      for (const std::string& item : loaded->error_in(language)) message += item;
      std::fprintf(stderr, "cunicolaria: %s: %s\n",
                   world_path ? world_path->c_str() : "cunicolaria.dat", message.c_str());
      return 1;
    }
  }

  if (remglk) {
    int output_error = 0;
    int status = cunicolaria::play_remglk(tool, language, cunicolaria::story_bindings(), worlds,
                                          loaded->tables, output_error);
    if (output_error != 0 && output_error != EPIPE) {
      std::fprintf(stderr, "cunicolaria: %s\n",
                   cunicolaria::fill(tr(language, "non riesco a scrivere sull'uscita standard: %s"),
                                     {cunicolaria::write_failure_text(output_error, {}, language)})
                       .c_str());
      status = 1;
    }
    return status;
  }

  std::unique_ptr<cunicolaria::LogFile> log;
  if (log_path) {
    std::string reason;
    log = cunicolaria::LogFile::open(*log_path, reason, language);
    if (!log) {
      std::fprintf(stderr, "cunicolaria: %s\n",
                   cunicolaria::fill(tr(language, "non riesco a scrivere il registro %s: %s"),
                                     {*log_path, reason})
                       .c_str());
      return 2;
    }
    // A log sent to a pipe that closes ends the log, not the game.
    std::signal(SIGPIPE, SIG_IGN);
  }

  cunicolaria::DiskFiles files;
  files.set_language(language);
  int log_error = 0;
  int screen_error = 0;
  std::optional<int> status;
  bool interrupted = false;
  if (!plain && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    if (auto console = cunicolaria::make_terminal_console(files)) {
      console->set_language(language);
      status = log ? play_logged_in_terminal(*console, worlds, *log, log_error)
                   : play_in_terminal(*console, worlds, ask);
      screen_error = console->output_error();
      interrupted = console->interrupted();
      language = console->language();  // LINGUA may have changed it
    }
  }  // the terminal is given back here, before any message below
  if (!status) {
    // A closed pipe ends the game quietly through a failed write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    cunicolaria::StdioInput in(stdin);
    cunicolaria::StdioOutput out(stdout);
    cunicolaria::PlainConsole console(in, out, files);
    console.set_language(language);
    // Scripts and replayed logs keep nothing: each run is the same from its start.
    cunicolaria::KeptInMemory keeper;
    status = play_session(console, keeper, worlds, log.get(), log_error);
    screen_error = console.output_error();
    language = console.language();
  }
  // A reader that went away (EPIPE) wanted no more; any other failure is a fault.
  if (screen_error != 0 && screen_error != EPIPE) {
    std::fprintf(stderr, "cunicolaria: %s\n",
                 cunicolaria::fill(tr(language, "non riesco a scrivere sull'uscita standard: %s"),
                                   {cunicolaria::write_failure_text(screen_error, {}, language)})
                     .c_str());
    status = 1;
  }
  if (log_error != 0 && log_error != EPIPE) {
    std::fprintf(
        stderr, "cunicolaria: %s\n",
        cunicolaria::fill(tr(language, "il registro %s è incompleto: %s"),
                          {*log_path, cunicolaria::write_failure_text(log_error, {}, language)})
            .c_str());
    status = 1;
  }
  // Ctrl-C ends the program as the signal would, for the shell that waits on it.
  if (interrupted) {
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
  }
  return *status;
}
