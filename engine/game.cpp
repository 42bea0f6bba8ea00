// The turn cycle and the shared operations that talk to the player.
#include "engine/game.h"

#include "console/utf8.h"
#include "engine/language_switch.h"
#include "engine/loader.h"

namespace cunicolaria {

Game::Game(Screen& screen_, const StoryBindings& story_, Worlds worlds_, Edition& edition_)
    : screen(screen_),
      story(story_),
      worlds(worlds_),
      data(worlds_(screen_.console().language())),
      edition(edition_) {}

namespace {
// A game with no session keeps nothing and has no page beside it: these hold no
// state of their own, so one of each serves them all.
KeptInMemory& no_keeper() {
  static KeptInMemory keeper;
  return keeper;
}
Onlooker& no_onlooker() {
  static Onlooker onlooker;
  return onlooker;
}
}  // namespace

Game::Game(Screen& screen_, const StoryBindings& story_, Worlds worlds_)
    : screen(screen_),
      story(story_),
      worlds(worlds_),
      data(worlds_(screen_.console().language())),
      own_edition_(std::in_place, no_keeper(), no_onlooker(), story_),
      edition(*own_edition_) {}

void Game::run() {
  load_tables();
  if (story.introduction) story.introduction(*this);
  press_space();
  turn_loop();
}

void Game::turn_loop() {
  while (true) {
    turn_start();
    // An empty line or an edition word gives false and the prompt comes back without a new turn
    // start, so the timers do not move.
    while (!read_and_run_command()) {
    }
  }
}

void Game::go_on() {
  // The restored state was recorded after its timers had ticked; a plain turn_start here would
  // count the same turn twice and record it again.
  show_turn_start_again();
  while (!read_and_run_command()) {
  }
  turn_loop();
}

void Game::restore(const TurnStart& turn) {
  state = turn.state;
  command.object_index = turn.object_index;
}

void Game::say(std::string_view text) {
  while (true) {
    const std::size_t end = text.find('\n');
    screen.print_line(text.substr(0, end));
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

void Game::print_filled(std::string_view pattern, std::initializer_list<std::string_view> values) {
  const std::string_view* next = values.begin();
  while (true) {
    const std::size_t mark = pattern.find("%s");
    screen.print(pattern.substr(0, mark));
    if (mark == std::string_view::npos) return;
    if (next != values.end()) screen.print(*next++);
    pattern.remove_prefix(mark + 2);
  }
}

void Game::switch_language(Language language) {
  screen.console().set_language(language);
  data = worlds(language);
  // The same numbers in every language: only the words and descriptions change.
  LoadedTables loaded = cunicolaria::load_tables(data);
  if (loaded.error.empty()) tables = std::move(loaded.tables);
}

void Game::ending_begins(Ending ending) {
  if (ending == Ending::victory) {
    edition.victory_begins();
  } else {
    edition.failure_begins();
  }
}

bool Game::present(int object) const {
  const int where = state.location.at(static_cast<std::size_t>(object));
  return where == state.room || where == -state.room;
}

void Game::turn_start() {
  show_room();
  tick_timers();
  screen.end_line();
  screen.end_line();
  // Comes after the tick, so that the turn start recorded already has its timers moved and can be
  // restored without the clock.
  edition.turn_started(*this);
}

void Game::show_turn_start_again() {
  show_room();
  screen.end_line();
  screen.end_line();
  edition.turn_shown_again(*this);
}

void Game::show_room() {
  screen.end_line();
  screen.print(tr("Sei "));
  screen.print(tables.room(state.room).description);
  screen.print(".");
  screen.end_own_line();
  state.shown_room = state.room;
  list_objects_at(tr("Vedo "));
}

void Game::list_objects_at(std::string_view prefix) {
  for (int k = 1; k <= tables.object_count; ++k) {
    const int where = state.location[k];
    if (where == state.shown_room || where == -state.shown_room) {
      screen.print(prefix);
      screen.print(tables.objects[k].description);
      screen.print(".");
      screen.end_own_line();
    }
  }
}

void Game::tick_timers() {
  // Slot 0 is a filler, so that timer t goes with timer_events[t].
  int* timers[kTimers + 1] = {nullptr,        &state.timer_1, &state.timer_2,
                              &state.timer_3, &state.timer_4, &state.timer_5};
  for (int t = 1; t <= kTimers; ++t) {
    // A timer at 0 is stopped. A running one calls its event at every tick, after the count: set
    // to 3 and otherwise left alone, it calls the event at 2, 1 and 0, and the event must look at
    // the value itself.
    if (*timers[t] == 0) continue;
    add_bounded(*timers[t], -1);  // a restored timer may run down for ever
    if (story.timer_events[t]) story.timer_events[t](*this);
  }
}

void Game::press_space() {
  screen.end_line();
  screen.print(tr("- Premi <spazio> per continuare -"));
  wait_for_space();
}

void Game::wait_for_space() {
  while (screen.read_key() != " ") {
  }
  screen.end_line();
  screen.end_line();
}

namespace {

// The line as one input field: leading blanks dropped, then either a quoted text
// or everything up to the first comma.
std::string input_field(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  line.remove_prefix(start);
  if (!line.empty() && line.front() == '"') {
    line.remove_prefix(1);
    // Within quotes a comma is kept, and a missing closing quote takes the rest of the line.
    // Without quotes, "prendi, lascia" gives "prendi".
    return std::string(line.substr(0, line.find('"')));
  }
  return std::string(line.substr(0, line.find(',')));
}

// The reply at a yes/no question to an edition word that has nothing to do there.
constexpr const char* kForThePrompt =
    N_("Questa parola vale quando aspetto un comando: ora rispondi S o N.");

}  // namespace

bool Game::ask_yes_no(std::string_view question) {
  while (true) {
    screen.print(tr(question));
    screen.print(tr(" ? "));
    if (edition.ending_can_be_taken_back()) edition.onlooker.reading_play_again();
    const std::string line = screen.read_answer();
    if (run_language_word(*this, line)) continue;
    // An edition word is never a yes or a no, though SUGGERIMENTO begins with S.
    if (const EditionWord* word = edition_word(line)) {
      if (word->at_question) {
        word->at_question(*this);
      } else {
        empty_line();
        say(tr(kForThePrompt));
        empty_line();
      }
      continue;
    }
    const std::string answer = utf8::to_upper(input_field(line));
    // The first letters of the language's yes and no: S and N, Y and N.
    if (!answer.empty() && trc("yes", "S").starts_with(answer.front())) return true;
    if (!answer.empty() && trc("no", "N").starts_with(answer.front())) return false;
  }
}

void Game::stop_program() {
  throw GameEnd{GameEnd::Kind::stop};
}

void Game::restart_program() {
  throw GameEnd{GameEnd::Kind::restart};
}

// --- The parser ---------------------------------------------------------------

int Game::find_word(std::string_view word) const {
  // Binary search over entries 1 to word_count, which must be in ascending byte order or words
  // would be missed. The result 0 means unknown.
  int low = 1;
  int high = tables.word_count;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const std::string& entry = tables.words[middle].text;
    if (word == entry) return tables.words[middle].code;
    if (word > std::string_view(entry)) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return 0;
}

namespace {
bool is_separator(char c) {
  return c == ' ' || c == '\'';
}
}  // namespace

std::string_view Game::take_word() {
  const std::string& line = command.line;
  std::size_t& pos = command.position;
  while (true) {
    while (pos < line.size() && is_separator(line[pos])) ++pos;
    if (pos >= line.size()) return {};
    const std::size_t start = pos;
    while (pos < line.size() && !is_separator(line[pos])) ++pos;
    const std::string_view word = std::string_view(line).substr(start, pos - start);
    const int code = find_word(word);
    if (code != kFillerWord && code != kAsksTo) return word;
  }
}

// Whether the next word, past any filler, is the TO of ASK X TO; the reading
// position moves past it only when it is.
bool Game::asks_to_follow() {
  const std::string& line = command.line;
  std::size_t pos = command.position;
  while (true) {
    while (pos < line.size() && is_separator(line[pos])) ++pos;
    if (pos >= line.size()) return false;
    const std::size_t start = pos;
    while (pos < line.size() && !is_separator(line[pos])) ++pos;
    const int code = find_word(std::string_view(line).substr(start, pos - start));
    if (code == kAsksTo) {
      command.position = pos;
      return true;
    }
    if (code != kFillerWord) return false;
  }
}

bool Game::read_and_run_command() {
  const int kept_object = command.object_index;  // a command without a noun keeps it
  command = Command{};
  command.object_index = kept_object;
  screen.print(tr("Cosa devo fare ? "));
  const std::string line = read_command_line();
  if (run_edition_word(line)) return false;
  std::string field = input_field(line);
  if (field.empty()) return false;
  screen.end_line();
  command.line = utf8::to_upper(field);

  command.verb_word = take_word();
  command.verb = find_word(command.verb_word);
  const std::string& verb = command.verb_word;
  if (verb.empty()) {
    say(tr("Beh ?"));
    return true;
  }
  // Italian's courtesy form: a verb ending in -RE addresses the game formally.
  if (language().italian() && verb.size() >= 2 && verb.compare(verb.size() - 2, 2, "RE") == 0) {
    say(tr("Dammi del tu, per favore."));
    return true;
  }
  if (command.verb == 0) {
    say_filled(tr("Non conosco il verbo '%s'."), {verb});
    return true;
  }

  // GO NORTH: a going word followed by a direction word is that direction.
  if (command.verb == kGoesTo) {
    const std::size_t after_verb = command.position;
    const std::string_view next = take_word();
    const int code = next.empty() ? 0 : find_word(next);
    if (code >= 1 && code <= 6) {
      command.verb_word = next;
      command.verb = code;
    } else {
      command.position = after_verb;
    }
  }
  if (command.verb == kPhone) command.verb = kCalls;  // PHONE ROMOLO is CALL ROMOLO
  command.noun_can_go = command.verb == kCalls;
  command.verb = plain_code(command.verb);

  // Direction words are never a noun: they are skipped like filler words here.
  // The end of the line is no word, whatever the vocabulary holds.
  const auto take_noun = [this] {
    do {
      command.noun_word = take_word();
      command.noun = command.noun_word.empty() ? 0 : find_word(command.noun_word);
    } while (command.noun >= 1 && command.noun <= 6);
  };
  take_noun();
  // ASK NINA TO SIGN THE PETITION: after the noun of ASK, TO says that the noun
  // comes next, as FOR does.
  if (command.verb == kAskWord && !command.noun_word.empty() && asks_to_follow()) {
    command.noun = kNounFollows;
  }
  // ASK FOR A SIGNATURE, ASK THE POLICEMAN FOR A SIGNATURE: the noun is the word
  // after FOR, whatever stands before it.
  if (command.noun != kNounFollows && !command.noun_word.empty()) {
    const std::size_t after_noun = command.position;
    if (find_word(take_word()) == kNounFollows) {
      command.noun = kNounFollows;
    } else {
      command.position = after_noun;
    }
  }
  while (command.noun == kNounFollows) take_noun();
  if (command.noun == 0 && !command.noun_word.empty()) {
    say_filled(tr("Non conosco la parola '%s'."), {command.noun_word});
    return true;
  }
  command.noun = plain_code(command.noun);
  resolve_command();
  return true;
}

std::string Game::read_command_line() {
  while (true) {
    edition.onlooker.reading_command(edition.history.size() >= 2);
    std::string line = screen.read_line();
    if (!edition.onlooker.asked_beside()) return line;
    const EditionWord* word = edition_word(line);
    if (word && word->beside) edition.onlooker.replied_beside(word->beside(*this));
  }
}

const EditionWord* Game::edition_word(std::string_view line) const {
  const EditionWord* word = edition.words.find(line, language());
  return word && find_word(utf8::to_upper(input_field(line))) == 0 ? word : nullptr;
}

bool Game::run_edition_word(std::string_view line) {
  if (run_language_word(*this, line)) {
    show_turn_start_again();
    return true;
  }
  const EditionWord* word = edition_word(line);
  if (!word) return false;
  screen.end_line();
  word->run(*this);
  show_turn_start_again();
  return true;
}

// --- Resolution and dispatch ------------------------------------------------------

int Game::find_object(int noun) const {
  // Several objects may share a noun: the first in table order that is carried or present is
  // taken, and 0 means that none is within reach.
  for (int k = 1; k <= tables.object_count; ++k) {
    if (tables.objects[k].noun == noun && accessible(k)) return k;
  }
  return 0;
}

int Game::find_action(long key) const {
  int low = 1;
  int high = tables.action_count;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const ActionEntry& entry = tables.actions[middle];
    if (key == entry.key) return entry.code;
    if (key > entry.key) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return 0;
}

bool Game::try_action(long key) {
  const int code = find_action(key);
  if (code == 0) return false;
  if (command.noun == 0 || code > 0) {
    dispatch(code);
  } else if (command.object_index == 0) {
    say(tr("Qui non ne vedo."));
  } else {
    dispatch(-code);
  }
  return true;
}

bool Game::try_keys(int noun) {
  const long r = state.room * 10000L;
  const long v = command.verb * 100L;
  return try_action(r + v + noun) || (noun != 0 && try_action(r + v + kAnyNoun)) ||
         try_action(v + noun) || (noun != 0 && try_action(v + kAnyNoun));
}

void Game::resolve_command() {
  const int noun = command.noun;
  if (noun != 0) command.object_index = find_object(noun);
  if (try_keys(noun)) return;
  // CALL ROMOLO: a calling verb makes its call whoever it names.
  if (noun != 0 && command.noun_can_go) {
    command.noun = 0;
    command.noun_word.clear();
    if (try_keys(0)) return;
  }
  say(tr("- Non capisco."));
}

void Game::dispatch(int routine) {
  // The number comes from the action table, so it is checked before it indexes the story's
  // routines.
  if (routine < 1 || routine > kMaxRoutine) {
    screen.print_number(static_cast<long>(routine));
    screen.print(" ???");
    screen.end_line();
  } else if (story.routines[routine]) {
    story.routines[routine](*this);
  } else {
    // An empty slot prints its own number.
    screen.print_number(static_cast<long>(routine));
    screen.end_line();
  }
}

}  // namespace cunicolaria
