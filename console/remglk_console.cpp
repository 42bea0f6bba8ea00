/*
 * Plays the game over JSON: events come in one a line, updates go out as messages. What the game
 * writes gathers in reflow_ until a read; await() then sends it with send_update(), takes events
 * through next_event() and handle(), and returns the input. Each update raises gen_, and a line or
 * char event must name the latest number. In single-turn play a run takes one event, sends its
 * update and stops. Between runs saved_state() and restore_state() carry the console over: a
 * restored run answers reads from replay_ with its output suppressed, and goes live at the first
 * read that replay_ cannot answer.
 */
#include "console/remglk_console.h"

#include <algorithm>
#include <cmath>

#include "console/utf8.h"

namespace cunicolaria {

using nlohmann::json;

namespace {

constexpr int kStoryWindow = 1;
constexpr int kStatusWindow = 2;
constexpr int kStoryRock = 201;
constexpr int kStatusRock = 202;
// Past this a metric is no size a screen has.
constexpr double kLargestMetric = 1e6;
constexpr std::size_t kMostShownInError = 40;
// The inputs of one turn to replay, in a kept state: a key wait answered many
// times over is still far below this.
constexpr std::size_t kMostReplayed = 4096;

// A size as JSON: whole numbers as integers, as the protocol's examples write them.
json size_json(double value) {
  if (value == std::floor(value) && std::fabs(value) < 1e15) return static_cast<long long>(value);
  return value;
}

json run(std::string_view style, std::string_view text) {
  return json{{"style", style}, {"text", text}};
}

// A text from an event, as an error message may quote it.
std::string in_quotes(std::string_view text) {
  return "«" + utf8::truncated(utf8::displayable(text), kMostShownInError) + "»";
}

std::string refusal(const std::string& what, Language language) {
  return fill(tr(language, "evento rifiutato: %s"), {what});
}

// The special keys a front end names, and the character the game reads for each:
// a line end for Return, Escape's own for every key that has no character.
std::optional<std::string> key_named(std::string_view name) {
  static constexpr std::string_view kNoCharacter[] = {
      "escape", "left",  "right", "up",    "down",   "pageup", "pagedown",
      "home",   "end",   "func1", "func2", "func3",  "func4",  "func5",
      "func6",  "func7", "func8", "func9", "func10", "func11", "func12"};
  if (name == "return") return std::string("\n");
  if (name == "tab") return std::string("\t");
  if (name == "delete") return std::string("\x7f");
  if (name == "space") return std::string(" ");
  for (std::string_view key : kNoCharacter) {
    if (name == key) return std::string("\x1b");
  }
  return std::nullopt;
}

// Leaves `out` as it was when the value is refused (not a number, negative, above a million), so a
// bad metric keeps the earlier one. Zero passes, hence the tests for a zero character width before
// a division.
bool read_number(const json& value, double& out) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  if (!std::isfinite(number) || number < 0 || number > kLargestMetric) return false;
  out = number;
  return true;
}

}  // namespace

// --- Metrics -------------------------------------------------------------------------

void RemGlkMetrics::take(const json& metrics) {
  if (!metrics.is_object()) return;
  const auto field = [&](const char* name, double& into) {
    if (auto it = metrics.find(name); it != metrics.end()) read_number(*it, into);
  };
  field("width", width);
  field("height", height);
  field("outspacing", outspacing);
  field("inspacing", inspacing);
  // A character's size for every window, unless the grid's own is given.
  field("charwidth", gridcharwidth);
  field("charheight", gridcharheight);
  // Read after charwidth and charheight, since the last one read wins: with charwidth 10 and
  // gridcharwidth 8 the grid's character is 8 wide.
  field("gridcharwidth", gridcharwidth);
  field("gridcharheight", gridcharheight);
  field("gridmarginx", gridmarginx);
  field("gridmarginy", gridmarginy);
  field("buffermarginx", buffermarginx);
  field("buffermarginy", buffermarginy);
}

json RemGlkMetrics::to_json() const {
  return json{{"width", size_json(width)},
              {"height", size_json(height)},
              {"outspacing", size_json(outspacing)},
              {"inspacing", size_json(inspacing)},
              {"gridcharwidth", size_json(gridcharwidth)},
              {"gridcharheight", size_json(gridcharheight)},
              {"gridmarginx", size_json(gridmarginx)},
              {"gridmarginy", size_json(gridmarginy)},
              {"buffermarginx", size_json(buffermarginx)},
              {"buffermarginy", size_json(buffermarginy)}};
}

// --- Start ---------------------------------------------------------------------------

void RemGlkConsole::fix_metrics(const RemGlkMetrics& metrics) {
  metrics_ = metrics;
  metrics_known_ = true;
}

// A restored game is started already and waits for nothing; with the metrics given or a new game
// begun, no init is needed; otherwise events are read until an init is accepted. On false over_ is
// set, so later reads return nothing and writes are dropped.
bool RemGlkConsole::start() {
  if (restored_) return true;  // the kept game's metrics; an init may still come
  if (afresh_ || metrics_known_) {
    started_ = true;
    // With the metrics given, the first update goes out without an event.
    if (!afresh_ && single_turn_) event_taken_ = true;
    return true;
  }
  // The init event; in single-turn play it is the run's one event.
  RemGlkInput unused;
  while (true) {
    const Outcome outcome = next_event(unused);
    if (outcome == Outcome::answered && started_) break;
    if (outcome == Outcome::ended || (outcome == Outcome::refused && single_turn_)) {
      over_ = true;
      return false;
    }
  }
  if (single_turn_) event_taken_ = true;
  return true;
}

// --- The screen's text ----------------------------------------------------------------

void RemGlkConsole::write(std::string_view utf8) {
  // During a replay the game writes again what it wrote in the earlier run, so the text is dropped
  // here and in the methods below.
  if (over_ || suppressing_) return;
  while (true) {
    const std::size_t end = utf8.find('\n');
    reflow_.text(utf8.substr(0, end));
    if (end == std::string_view::npos) break;
    reflow_.end_row();
    utf8.remove_prefix(end + 1);
  }
}

void RemGlkConsole::move_to_column(int from, int to) {
  if (over_ || suppressing_) return;
  reflow_.move(from, to);
}

void RemGlkConsole::keep_apart() {
  if (over_ || suppressing_) return;
  reflow_.keep_apart();
}

// Text written since the last update is dropped unsent, along with the echoes. The clear itself
// reaches the front end as a mark on the story in the next update, where retain() also empties its
// store.
void RemGlkConsole::clear_screen() {
  if (over_ || suppressing_) return;
  reflow_.clear();
  reflow_ = Reflow();
  sent_open_ = WrittenRow{};
  echoes_.clear();
  cleared_ = true;
  if (blank_status_at_clear_) {
    status_.clear();
    blank_status_at_clear_ = false;
  }
}

void RemGlkConsole::set_status(std::string text) {
  if (suppressing_) return;
  status_ = std::move(text);
  blank_status_at_clear_ = false;
}

namespace {

json element(std::string_view style, std::string_view text) {
  return json{{"content", json::array({run(style, text)})}};
}

json appended(std::string_view style, std::string_view text) {
  return json{{"append", true}, {"content", json::array({run(style, text)})}};
}

// A paragraph as one text element: prose and lines as text that a front end
// wraps, the rows the game laid out by columns (the title's, a table's) as they
// stand, in the preformatted style; an empty row as an empty line.
json element_of(const Paragraph& p) {
  switch (p.kind) {
    case ParagraphKind::blank:
      return json::object();
    case ParagraphKind::prose:
      return element("normal", p.text);
    case ParagraphKind::line:
      // A row laid out by its blanks (the help's table) keeps its columns.
      if (p.text.starts_with(' ') ||
          p.text.substr(0, p.text.find_last_not_of(' ') + 1).find("  ") != std::string::npos) {
        // Blanks at the end do not count: "N   Nord" is kept preformatted, "Nord  " goes out as
        // words.
        return element("preformatted", p.rows.empty() ? p.text : p.rows.front());
      }
      return element("normal", p.text);
    case ParagraphKind::centred:
    case ParagraphKind::laid_out:
      break;
  }
  // The row as written, since a centred paragraph's text has lost its indent.
  return element("preformatted", p.rows.empty() ? std::string() : p.rows.front());
}

}  // namespace

// What was written since the latest update, as the buffer's text elements: one
// a paragraph, what goes on after a row left open appended to it. The row still
// open (a prompt, a question) goes last, open: what follows on it is appended.
std::vector<json> RemGlkConsole::story_elements() {
  // Each call empties what it reports, so an element goes out once. The order is that of the play:
  // the notice, the echo of the last input, the game's answer to it, then the row still open.
  std::vector<json> out;
  if (!notice_.empty()) {
    out.push_back(element("normal", notice_));
    notice_.clear();
  }
  out.insert(out.end(), echoes_.begin(), echoes_.end());
  echoes_.clear();
  for (const Paragraph& p : reflow_.take_all()) {
    if (!sent_open_.text.empty() && !p.rows.empty()) {
      // The paragraph begins with the row that the latest update left open.
      const std::string& first = p.rows.front();
      // Only what the front end lacks is appended. If "Premi un tasto" was left open and the row
      // ended as "Premi un tasto.", just "." goes out; a prompt that read_line() ended unchanged
      // gives nothing, and a row that does not begin with the sent text goes out whole.
      const std::size_t sent = first.starts_with(sent_open_.text) ? sent_open_.text.size() : 0;
      if (first.size() > sent) out.push_back(appended("normal", first.substr(sent)));
      sent_open_ = WrittenRow{};
      if (p.rows.size() > 1) {
        std::string rest = p.rows[1];
        for (std::size_t i = 2; i < p.rows.size(); ++i) rest += ' ' + p.rows[i];
        out.push_back(element("normal", rest));
      }
      continue;
    }
    sent_open_ = WrittenRow{};
    out.push_back(element_of(p));
  }
  const WrittenRow& open = reflow_.open_row();
  // A row that has not grown since the last update is not sent again. With "> " sent and "> no"
  // open, "no" is appended, and the whole row becomes the base of the next comparison.
  if (open.text.size() > sent_open_.text.size() && open.text.starts_with(sent_open_.text)) {
    const std::string more = open.text.substr(sent_open_.text.size());
    out.push_back(sent_open_.text.empty() ? element("normal", more) : appended("normal", more));
    sent_open_ = open;
  }
  return out;
}

// Puts back the open row of the earlier run's last update, since the replay's output never reached
// reflow_. With the same row in sent_open_, the next update finds nothing new in it and appends
// only what the game now adds.
void RemGlkConsole::reopen_row() {
  reflow_ = Reflow();
  sent_open_ = kept_open_;
  if (kept_open_.text.empty()) return;
  std::string_view text = kept_open_.text;
  // The saved text has the indent's blanks in it, and move() writes them too, so they come off the
  // text. With indent 4, move(1, 5) writes 4 blanks and records indent 4; the text then loses its
  // first 4.
  if (kept_open_.indent > 0) {
    reflow_.move(1, kept_open_.indent + 1);
    text.remove_prefix(std::min(text.size(), static_cast<std::size_t>(kept_open_.indent)));
  }
  reflow_.text(text);
}

// Keeps the elements sent since the last clear, for send_whole_state() and saved_state(). It reads
// cleared_, so it must run before send_update() lowers that flag.
void RemGlkConsole::retain(const std::vector<json>& elements) {
  if (cleared_) retained_.clear();
  retained_.insert(retained_.end(), elements.begin(), elements.end());
  if (retained_.size() > kMostRetained) {
    retained_.erase(retained_.begin(), retained_.begin() + static_cast<std::ptrdiff_t>(
                                                               retained_.size() - kMostRetained));
    // The oldest element left may have been appended to one just dropped, and has to open a
    // paragraph of its own now.
    retained_.front().erase("append");
  }
}

// --- Messages ----------------------------------------------------------------------------

json RemGlkConsole::windows() const {
  // The status line is a grid one row high at the top, the story a buffer below it. For a screen
  // 800 by 480 without spacing, characters 10 by 16 and grid margins of 4 both ways, the grid is
  // 16 + 2 * 4 = 24 high with 79 columns (792 / 10 rounded down), and the story gets the 456 left.
  // On a screen too small for this a size stops at 0.
  const RemGlkMetrics& m = metrics_;
  const double width = std::max(m.width - 2 * m.outspacing, 0.0);
  const double status_height = m.gridcharheight + 2 * m.gridmarginy;
  const double story_top = m.outspacing + status_height + m.inspacing;
  const double story_height = std::max(m.height - m.outspacing - story_top, 0.0);
  const double columns =
      m.gridcharwidth > 0 ? std::floor(std::max(width - 2 * m.gridmarginx, 0.0) / m.gridcharwidth)
                          : 0;
  return json::array({json{{"id", kStoryWindow},
                           {"type", "buffer"},
                           {"rock", kStoryRock},
                           {"left", size_json(m.outspacing)},
                           {"top", size_json(story_top)},
                           {"width", size_json(width)},
                           {"height", size_json(story_height)}},
                      json{{"id", kStatusWindow},
                           {"type", "grid"},
                           {"rock", kStatusRock},
                           {"gridwidth", size_json(columns)},
                           {"gridheight", 1},
                           {"left", size_json(m.outspacing)},
                           {"top", size_json(m.outspacing)},
                           {"width", size_json(width)},
                           {"height", size_json(status_height)}}});
}

json RemGlkConsole::status_content() const {
  const RemGlkMetrics& m = metrics_;
  const double width = std::max(m.width - 2 * m.outspacing - 2 * m.gridmarginx, 0.0);
  // Bounded before the cast, as a tiny character width could give a quotient too large for size_t.
  // A width of 0 counts as no columns.
  const auto columns = static_cast<std::size_t>(
      m.gridcharwidth > 0 ? std::min(std::floor(width / m.gridcharwidth), 1e4) : 0);
  json line = {{"line", 0}, {"content", json::array()}};
  const std::string shown = utf8::truncated(status_, columns);
  if (!shown.empty()) line["content"].push_back(run("normal", shown));
  return json{{"id", kStatusWindow}, {"lines", json::array({line})}};
}

json RemGlkConsole::input_request() const {
  // The number of the update that first asked, not of the latest: an update that only repeats the
  // request keeps it. handle() checks events against gen_, not against this.
  json request = {{"id", kStoryWindow}, {"gen", input_gen_}};
  if (awaiting_ == Awaiting::line) {
    request["type"] = "line";
    request["maxlen"] = maxlen_;
  } else {
    request["type"] = "char";
  }
  return request;
}

void RemGlkConsole::send_update(Update kind) {
  json update = {{"type", "update"}, {"gen", ++gen_}};
  if (!windows_sent_) {
    update["windows"] = windows();
    windows_sent_ = true;
    status_sent_.reset();
  }
  json content = json::array();
  const std::vector<json> elements = story_elements();
  if (cleared_ || !elements.empty()) {
    json story = {{"id", kStoryWindow}};
    if (cleared_) story["clear"] = true;
    story["text"] = elements;
    content.push_back(std::move(story));
    retain(elements);
    cleared_ = false;
  }
  if (!status_sent_ || *status_sent_ != status_) {
    content.push_back(status_content());
    status_sent_ = status_;
  }
  if (!content.empty()) update["content"] = std::move(content);
  if (kind == Update::exit) {
    update["input"] = json::array();
    update["exit"] = true;
  } else {
    // Update::again repeats a request already made, so only Update::ask gives it a new number.
    if (kind == Update::ask) input_gen_ = gen_;
    update["input"] = json::array({input_request()});
  }
  send(update);
  // Reached only when the update is out, since send() throws on a failed write.
  if (kind != Update::exit && after_update_) after_update_();
}

// Everything a front end that lost the game's screen needs: the windows, the
// story since its last clear, the status line and the input awaited.
void RemGlkConsole::send_whole_state() {
  windows_sent_ = false;
  json update = {{"type", "update"}, {"gen", ++gen_}, {"windows", windows()}};
  windows_sent_ = true;
  // The story comes from retained_, not from story_elements(), which holds only what was not sent
  // yet. The clear mark makes the front end drop what it still shows, so no paragraph stands
  // twice.
  update["content"] = json::array(
      {json{{"id", kStoryWindow}, {"clear", true}, {"text", retained_}}, status_content()});
  status_sent_ = status_;
  update["input"] = json::array({input_request()});
  send(update);
  if (after_update_) after_update_();
}

void RemGlkConsole::send_error(const std::string& message) {
  send(json{{"type", "error"}, {"message", message}});
}

void RemGlkConsole::send(const json& message) {
  if (closed_) throw EndOfOutput{};
  // An empty line ends each message. Invalid UTF-8 in a text is replaced, where dump() by default
  // would throw.
  const std::string text = message.dump(-1, ' ', false, json::error_handler_t::replace) + "\n\n";
  if (!out_.write(text) || !out_.flush()) {
    closed_ = true;
    throw EndOfOutput{};
  }
}

void RemGlkConsole::finish() {
  // A single-turn run that stopped at a read has sent its update already.
  if (ended_ || !started_ || over_) return;
  // Set before the update goes out: if send() throws, a second call returns at the top instead of
  // sending again.
  over_ = true;
  suppressing_ = false;
  send_update(Update::exit);
  ended_ = true;
  turn_taken_ = true;
}

// --- Events ----------------------------------------------------------------------------

std::optional<std::string> RemGlkConsole::read_raw_line(bool& too_long) {
  too_long = false;
  int b = in_.next_byte();
  // Only an end of input before any byte counts as the end; a last line without its line end is
  // still returned.
  if (b < 0) return std::nullopt;
  std::string line;
  for (; b >= 0 && b != '\n'; b = in_.next_byte()) {
    if (line.size() < kMaxEventBytes) {
      line += static_cast<char>(b);
    } else {
      // The rest of an overlong line is read and dropped, so that the next read begins at the next
      // event.
      too_long = true;
    }
  }
  if (too_long) line.clear();
  return line;
}

RemGlkConsole::Outcome RemGlkConsole::next_event(RemGlkInput& input) {
  while (true) {
    bool too_long = false;
    const std::optional<std::string> line = read_raw_line(too_long);
    if (!line) return Outcome::ended;
    if (too_long) {
      send_error(refusal(std::string(tr(language(), "la riga supera 1 MiB")), language()));
      return Outcome::refused;
    }
    if (line->find_first_not_of(" \t\r") == std::string::npos) continue;
    json event;
    try {
      event = json::parse(*line);
    } catch (const json::parse_error& e) {
      send_error(refusal(fill(tr(language(), "la riga non è JSON valido (errore al byte %s)"),
                              {std::to_string(e.byte)}),
                         language()));
      return Outcome::refused;
    }
    std::string error;
    const Outcome outcome = handle(event, input, error);
    if (outcome == Outcome::refused) send_error(refusal(error, language()));
    return outcome;
  }
}

// The checks go from the general to the particular: shape, type, init, generation, then what the
// type itself needs. A refusal fills `error` and returns before any member of the console changes,
// so the game waits as before; next_event() sends the message.
RemGlkConsole::Outcome RemGlkConsole::handle(const json& event, RemGlkInput& input,
                                             std::string& error) {
  if (!event.is_object()) {
    error = tr(language(), "un evento è un oggetto JSON");
    return Outcome::refused;
  }
  const auto type_at = event.find("type");
  if (type_at == event.end() || !type_at->is_string()) {
    error = tr(language(), "manca il tipo dell'evento (\"type\")");
    return Outcome::refused;
  }
  const std::string type = type_at->get<std::string>();
  static constexpr std::string_view kKnown[] = {
      "init",      "line",  "char",   "arrange",    "refresh",        "timer",
      "hyperlink", "mouse", "redraw", "debuginput", "specialresponse"};
  if (std::find(std::begin(kKnown), std::end(kKnown), type) == std::end(kKnown)) {
    error = fill(tr(language(), "tipo di evento sconosciuto %s"), {in_quotes(type)});
    return Outcome::refused;
  }

  if (type == "init") {
    // A second init is accepted only for a restored game or for a new one begun in place of the
    // kept one.
    if (started_ && !afresh_ && !restored_) {
      error = tr(language(), "il gioco è già cominciato: l'evento init vale una volta sola");
      return Outcome::refused;
    }
    if (auto it = event.find("metrics"); it != event.end()) metrics_.take(*it);
    metrics_known_ = true;
    if (restored_ && !afresh_) {
      // A front end that starts again on a kept game: the whole screen anew.
      restored_ = false;
      send_whole_state();
    }
    started_ = true;
    if (afresh_) take_gen(event);
    return Outcome::answered;
  }
  if (!started_) {
    error = tr(language(), "prima di ogni altro evento serve l'evento init");
    return Outcome::refused;
  }
  // The event was meant for the game given up, so neither its generation nor its content is
  // checked: only its number is used.
  if (afresh_) {
    take_gen(event);
    return Outcome::answered;
  }
  // An input must answer the latest update; another event may leave its gen out,
  // and a refresh asks for everything whatever gen it names.
  const auto gen_at = event.find("gen");
  const bool input_event = type == "line" || type == "char";
  if (type != "refresh" && (input_event || gen_at != event.end())) {
    if (gen_at == event.end() || !gen_at->is_number()) {
      error = tr(language(), "manca la generazione dell'evento (\"gen\")");
      return Outcome::refused;
    }
    const double gen = gen_at->get<double>();
    // Compared as doubles, so that 7.0 answers update 7; an answer to update 6 that arrives after
    // update 7 is refused.
    if (gen != static_cast<double>(gen_)) {
      std::string given = gen_at->dump();
      error = fill(tr(language(),
                      "generazione sbagliata: l'evento ha gen %s, l'ultimo "
                      "aggiornamento %s"),
                   {given, std::to_string(gen_)});
      return Outcome::refused;
    }
  }
  if (input_event) {
    const bool line = type == "line";
    if (awaiting_ == Awaiting::nothing) {
      error = tr(language(), "il gioco non aspetta nulla ora");
      return Outcome::refused;
    }
    if (line && awaiting_ == Awaiting::key) {
      error = tr(language(), "il gioco aspetta un tasto (char), non una riga (line)");
      return Outcome::refused;
    }
    if (!line && awaiting_ == Awaiting::line) {
      error = tr(language(), "il gioco aspetta una riga (line), non un tasto (char)");
      return Outcome::refused;
    }
    const auto window_at = event.find("window");
    if (window_at == event.end() || !window_at->is_number() ||
        window_at->get<double>() != kStoryWindow) {
      error = fill(
          tr(language(), "la finestra %s non aspetta input: lo aspetta la finestra %s"),
          {window_at == event.end() ? std::string(tr(language(), "(nessuna)")) : window_at->dump(),
           std::to_string(kStoryWindow)});
      return Outcome::refused;
    }
    const auto value_at = event.find("value");
    if (value_at == event.end() || !value_at->is_string()) {
      error = line ? tr(language(), "manca il testo della riga (\"value\")")
                   : tr(language(), "manca il testo del tasto (\"value\")");
      return Outcome::refused;
    }
    const std::string value = value_at->get<std::string>();
    input.line = line;
    if (line) {
      // A line is what stands before any line end, at most maxlen characters.
      const std::string first = value.substr(0, value.find_first_of("\r\n"));
      input.value = utf8::truncated(utf8::repaired(first), maxlen_);
      return Outcome::input;
    }
    // One character stands for itself; a longer value has to be a key's name. So "n" is the
    // letter, "return" a line end and "left" the Escape character.
    if (utf8::length(value) == 1) {
      input.value = utf8::repaired(value);
      return Outcome::input;
    }
    if (const auto key = key_named(value)) {
      input.value = *key;
      return Outcome::input;
    }
    error = value.empty() ? std::string(tr(language(), "manca il tasto (\"value\" è vuoto)"))
                          : fill(tr(language(), "tasto sconosciuto %s"), {in_quotes(value)});
    return Outcome::refused;
  }
  if (type == "refresh") {
    send_whole_state();
    return Outcome::answered;
  }
  if (type == "arrange") {
    if (auto it = event.find("metrics"); it != event.end()) metrics_.take(*it);
    // A new size may move the windows and cut the status line elsewhere, so both go out again.
    windows_sent_ = false;
    status_sent_.reset();
    send_update(Update::again);
    return Outcome::answered;
  }
  // timer, hyperlink, mouse, redraw, debuginput, specialresponse: nothing the game
  // uses; the front end hears that the game still waits.
  send_update(Update::again);
  return Outcome::answered;
}

// The next update must be later than anything the front end has seen.
void RemGlkConsole::take_gen(const json& event) {
  const auto gen_at = event.find("gen");
  if (gen_at == event.end() || !gen_at->is_number()) return;
  const double gen = gen_at->get<double>();
  // An event with gen 12 makes the next update 13; a number not above gen_ changes nothing. The
  // upper bound keeps the number exact as a double and the cast in range.
  if (gen > static_cast<double>(gen_) && gen < 1e15) gen_ = static_cast<long long>(gen);
}

// --- Reading ---------------------------------------------------------------------------

std::optional<std::string> RemGlkConsole::read_line(std::size_t max_chars) {
  auto line = await(Awaiting::line, max_chars);
  if (!line) return std::nullopt;
  if (!over_ && !suppressing_) {
    const std::string typed = utf8::displayable(*line);
    // The echo goes on the prompt's row when the latest update left one open, else it makes a
    // paragraph. An empty line typed after a prompt adds nothing to it and gives no element.
    if (!typed.empty() || sent_open_.text.empty()) {
      echoes_.push_back(sent_open_.text.empty() ? element("input", typed)
                                                : appended("input", typed));
    }
    // The player's line end closes the prompt's row, so what the game writes next starts a new
    // one. A replayed line skips this, as reopen_row() sets the open row when the replay ends.
    reflow_.end_row();
  }
  return line;
}

std::optional<std::string> RemGlkConsole::read_key() {
  return await(Awaiting::key, 0);
}

std::optional<std::string> RemGlkConsole::await(Awaiting what, std::size_t max_chars) {
  if (over_) return std::nullopt;
  if (suppressing_) {
    if (replayed_ < replay_.size()) {
      const RemGlkInput& next = replay_[replayed_];
      // The game must ask for the kind of input that comes next in the replay. If not, the inputs
      // not replayed leave since_kept_ too, counted from its end, as game_kept() may have dropped
      // some from its start: of 5 inputs, kept after 2, a mismatch at the fifth leaves the third
      // and fourth.
      if (next.line == (what == Awaiting::line)) {
        ++replayed_;
        return next.value;
      }
      // Not what the game asks for here: the rest cannot be replayed either.
      since_kept_.resize(since_kept_.size() - (replay_.size() - replayed_));
    }
    // Replayed to where the earlier run stopped: from here the game is live.
    suppressing_ = false;
    replay_.clear();
    replayed_ = 0;
    reopen_row();
  }
  // Set before any update is sent or event read: input_request() and handle() go by it, and
  // saved_state() stores it for the next run.
  awaiting_ = what;
  maxlen_ = max_chars;
  if (single_turn_ && event_taken_) {
    // The run's one event is in: this is its update, and the run is over.
    send_update(Update::ask);
    turn_taken_ = true;
    over_ = true;
    return std::nullopt;
  }
  while (afresh_) {
    // A new game instead of the kept one: the event read was for the old one.
    RemGlkInput unused;
    const Outcome outcome = next_event(unused);
    if (outcome == Outcome::ended || (outcome == Outcome::refused && single_turn_)) {
      over_ = true;
      return std::nullopt;
    }
    if (outcome == Outcome::refused) continue;
    afresh_ = false;
    restored_ = false;
    if (single_turn_) {
      event_taken_ = true;
      // Goes one level deep: afresh_ is now false and event_taken_ true, so the call sends the
      // update and stops the run.
      return await(what, max_chars);
    }
  }
  // A kept state's update went out before it was kept.
  if (!restored_) send_update(Update::ask);
  while (true) {
    RemGlkInput input;
    const Outcome outcome = next_event(input);
    if (outcome == Outcome::input) {
      restored_ = false;
      if (single_turn_) event_taken_ = true;
      // Recorded for saved_state(): the next run replays these from the last point where the game
      // was kept.
      since_kept_.push_back(input);
      return input.value;
    }
    if (outcome == Outcome::ended) {
      // The end of input ends the game; in single-turn play it leaves what was kept.
      if (single_turn_) over_ = true;
      return std::nullopt;
    }
    if (single_turn_) {
      // An answered event is the run's turn; a refused one leaves what was kept.
      turn_taken_ = outcome == Outcome::answered;
      over_ = true;
      return std::nullopt;
    }
  }
}

// --- Single-turn play --------------------------------------------------------------------

void RemGlkConsole::game_kept() {
  // What the game has read up to the point where it is kept needs no replay. In live play replay_
  // is empty, so the list empties too; during a replay the inputs still to come stay: of 3 with 1
  // replayed, 2 remain.
  since_kept_.assign(replay_.begin() + static_cast<std::ptrdiff_t>(replayed_), replay_.end());
}

void RemGlkConsole::start_afresh() {
  replay_.clear();
  replayed_ = 0;
  since_kept_.clear();
  suppressing_ = false;
  reflow_ = Reflow();
  sent_open_ = WrittenRow{};
  echoes_.clear();
  // The next update clears the story and describes the windows again. gen_ is left alone: a front
  // end that has seen the old game's updates must still get a higher number.
  cleared_ = true;
  windows_sent_ = false;
  status_.clear();
  status_sent_.reset();
  retained_.clear();
  // An event still unread was meant for the old game, so await() will take it only for its number;
  // once the run's event is taken there is none to discard. This reads restored_, so it comes
  // before the flag is lowered.
  if (restored_ || single_turn_) afresh_ = !event_taken_;
  restored_ = false;
}

// Describes what the front end has been sent, not what waits in reflow_ or echoes_, so text
// written after the latest update is not in it. restore_state() reads the same names and refuses
// values outside its ranges.
json RemGlkConsole::saved_state() const {
  json since = json::array();
  for (const RemGlkInput& input : since_kept_) {
    since.push_back(json{{"type", input.line ? "line" : "char"}, {"value", input.value}});
  }
  return json{{"gen", gen_},
              {"metrics", metrics_.to_json()},
              {"awaiting", awaiting_ == Awaiting::line ? "line" : "char"},
              {"maxlen", maxlen_},
              {"input_gen", input_gen_},
              {"open_row", sent_open_.text},
              {"open_indent", sent_open_.indent},
              {"status", status_},
              {"status_sent", status_sent_ ? json(*status_sent_) : json(nullptr)},
              {"blank_status_at_clear", blank_status_at_clear_},
              {"story", retained_},
              {"since", since}};
}

namespace {

// A text element as this console writes them, and nothing else.
bool valid_element(const json& element) {
  // An empty object passes: it is how element_of() writes an empty row.
  if (!element.is_object()) return false;
  for (const auto& [key, value] : element.items()) {
    if (key == "append") {
      if (!value.is_boolean()) return false;
    } else if (key == "content") {
      if (!value.is_array()) return false;
      for (const json& r : value) {
        if (!r.is_object() || r.size() != 2 || !r.contains("style") || !r.contains("text") ||
            !r["text"].is_string() || !r["style"].is_string()) {
          return false;
        }
        const std::string style = r["style"].get<std::string>();
        if (style != "normal" && style != "input" && style != "preformatted") return false;
      }
    } else {
      return false;
    }
  }
  return true;
}

bool whole_number(const json& value, long long lowest, long long highest, long long& out) {
  // A number written 7.0 is refused, since it parses as floating point; `out` changes only on
  // success.
  if (!value.is_number_integer()) return false;
  const auto number = value.get<long long>();
  if (number < lowest || number > highest) return false;
  out = number;
  return true;
}

}  // namespace

// Returns an empty string on success, otherwise why not. Everything is checked before the first
// member is set, so a refused state leaves the console as it was. After a success the game must
// run again from the point where it was kept, so that its reads match the inputs in replay_.
std::string RemGlkConsole::restore_state(const json& saved) {
  if (!saved.is_object()) return std::string(tr(language(), "non è nel formato giusto"));
  constexpr long long kHighestGen = 1LL << 52;
  long long gen = 0, maxlen = 0, input_gen = 0;
  // Each key is looked for before it is read, as operator[] on a const object needs it there. A
  // request cannot be newer than the latest update, hence input_gen at most gen; up to 2^52 both
  // are exact as the doubles that handle() compares.
  if (!saved.contains("gen") || !whole_number(saved["gen"], 0, kHighestGen, gen) ||
      !saved.contains("input_gen") || !whole_number(saved["input_gen"], 0, gen, input_gen) ||
      !saved.contains("maxlen") || !whole_number(saved["maxlen"], 0, 4096, maxlen)) {
    return std::string(tr(language(), "le generazioni non sono valide"));
  }
  const json& awaiting = saved.value("awaiting", json());
  if (awaiting != "line" && awaiting != "char")
    return std::string(tr(language(), "non dice che cosa aspetta il gioco"));
  const auto is_text = [&](const char* key) {
    return saved.contains(key) && saved[key].is_string();
  };
  const auto is_flag = [&](const char* key) {
    return saved.contains(key) && saved[key].is_boolean();
  };
  long long indent = 0;
  if (!is_text("open_row") || !saved.contains("open_indent") ||
      !whole_number(saved["open_indent"], -1, 80, indent)) {
    return std::string(tr(language(), "la riga aperta non è valida"));
  }
  if (!is_text("status") || !is_flag("blank_status_at_clear") || !saved.contains("status_sent") ||
      !(saved["status_sent"].is_string() || saved["status_sent"].is_null())) {
    return std::string(tr(language(), "la riga di stato non è valida"));
  }
  if (!saved.contains("story") || !saved["story"].is_array() ||
      saved["story"].size() > kMostRetained ||
      !std::all_of(saved["story"].begin(), saved["story"].end(), valid_element)) {
    return std::string(tr(language(), "il testo della storia non è valido"));
  }
  if (!saved.contains("since") || !saved["since"].is_array() ||
      saved["since"].size() > kMostReplayed) {
    return std::string(tr(language(), "le mosse da ripetere non sono valide"));
  }
  std::vector<RemGlkInput> since;
  for (const json& input : saved["since"]) {
    if (!input.is_object() || !input.contains("type") || !input.contains("value") ||
        !input["value"].is_string() || (input["type"] != "line" && input["type"] != "char")) {
      return std::string(tr(language(), "le mosse da ripetere non sono valide"));
    }
    since.push_back(RemGlkInput{input["type"] == "line", input["value"].get<std::string>()});
  }
  RemGlkMetrics metrics;
  if (saved.contains("metrics")) metrics.take(saved["metrics"]);

  metrics_ = metrics;
  metrics_known_ = true;
  started_ = true;
  restored_ = true;
  gen_ = gen;
  input_gen_ = input_gen;
  maxlen_ = static_cast<std::size_t>(maxlen);
  awaiting_ = awaiting == "line" ? Awaiting::line : Awaiting::key;
  // The front end has these windows from the earlier run, so the next update leaves them out
  // unless an event asks for them.
  windows_sent_ = true;
  status_ = saved["status"].get<std::string>();
  status_sent_.reset();
  if (saved["status_sent"].is_string()) status_sent_ = saved["status_sent"].get<std::string>();
  blank_status_at_clear_ = saved["blank_status_at_clear"].get<bool>();
  kept_open_ = WrittenRow{};
  kept_open_.text = utf8::repaired(saved["open_row"].get<std::string>());
  kept_open_.indent = static_cast<int>(indent);
  retained_ = saved["story"].get<std::vector<json>>();
  // Two copies with two uses: replay_ is read through once, while since_kept_ is what
  // saved_state() stores again if the game is not kept in the meantime.
  replay_ = since;
  replayed_ = 0;
  since_kept_ = std::move(since);
  // Raised even with nothing to replay: the game runs up to its first read in silence, and await()
  // lowers it there.
  suppressing_ = true;
  return {};
}

}  // namespace cunicolaria
