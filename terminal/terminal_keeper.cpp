#include "terminal/terminal_keeper.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "console/disk_files.h"
#include "console/screen.h"
#include "console/utf8.h"
#include "engine/language_switch.h"

namespace cunicolaria {

namespace {

constexpr const char* kQuestion = N_("C'è una partita in corso: vuoi continuarla ? ");

// Yes or no as the game's own questions take them: by the first character that
// is not a blank, S or N in either case (Y or N in English); 'S' for yes, 'N' for
// no, empty for any other answer.
char answer_of(std::string_view line, Language language) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (line.empty()) return 0;
  std::size_t pos = 0;
  const char32_t first = utf8::to_upper(utf8::decode(line, pos));
  if (first == static_cast<unsigned char>(trc(language, "yes", "S").front())) return 'S';
  if (first == static_cast<unsigned char>(trc(language, "no", "N").front())) return 'N';
  return 0;
}

}  // namespace

void TerminalKeeper::offer(bool ask) {
  if (!file_.notice().empty()) {
    console_.say_and_wait(file_.notice());
    return;
  }
  if (!ask) return;
  std::optional<KeptGameFile::Kept> kept = file_.read();
  if (!kept) return;
  if (!kept->problem.empty()) {
    refused(kept->problem);
    return;
  }
  while (true) {
    console_.write(tr(console_.language(), kQuestion));
    console_.flush();
    const std::optional<std::string> line = console_.read_line(Screen::kMaxLine);
    if (!line) throw EndOfInput{};
    // LINGUA EN here too: the question is asked again in that language.
    if (const std::optional<Language> asked = language_asked(*line)) {
      console_.set_language(*asked);
      continue;
    }
    const char answer = answer_of(*line, console_.language());
    if (answer == 'S') {
      offered_ = kept_game_from_text(kept->bytes);
      game_.hints = offered_.hints;  // the hints go on with the game until it ends
    }
    if (answer != 0) return;
  }
}

void TerminalKeeper::keep(const History& history, int object_count) {
  const std::size_t rest = kept_game_text({"", game_.map, game_.hints}).size();
  game_.history = history_text_within(history, object_count, DiskFiles::kMaxRead - rest);
  write();
}

void TerminalKeeper::keep_hints(std::string_view hints) {
  game_.hints = hints;
  if (!game_.history.empty()) write();
}

void TerminalKeeper::forget() {
  file_.forget();
  game_ = {};
  offered_.hints.clear();  // the hints of a game that ended are no new game's
}

void TerminalKeeper::write() {
  file_.set_language(console_.language());
  const std::string failure = file_.write(kept_game_text(game_));
  if (failure.empty()) {
    failure_said_ = false;
    return;
  }
  if (failure_said_) return;
  failure_said_ = true;
  console_.say(
      fill(tr(console_.language(), "Non riesco a conservare la partita in corso: %s."), {failure}));
  console_.write("\n");
}

// The file is set aside, never lost; where that cannot be done it stays as it is
// and nothing of this game is kept over it.
void TerminalKeeper::refused(std::string_view reason) {
  offered_ = {};
  game_.hints.clear();
  if (file_.set_aside()) {
    console_.say_and_wait(
        fill(tr(console_.language(), "Metto da parte la partita in corso: %s."), {reason}));
  } else {
    console_.say_and_wait(
        fill(tr(console_.language(), "Non posso riprendere la partita in corso: %s."), {reason}));
    file_.stop_keeping();
  }
}

}  // namespace cunicolaria
