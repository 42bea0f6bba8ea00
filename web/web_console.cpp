#include "web/web_console.h"

#include "console/browser_reasons.h"
#include "console/utf8.h"
#include "web/page.h"

namespace cunicolaria {

namespace {

// One pause unit, as on the terminal edition.
constexpr int kPauseUnitMs = 930;

std::string key_from(int code_point) {
  std::string key;
  utf8::append(key, static_cast<char32_t>(code_point));
  return key;
}

}  // namespace

// --- Storage ---------------------------------------------------------------------

FileStore::Loaded BrowserStorage::load(const std::string& name) {
  Loaded result;
  const int length = page::storage_load(name);
  if (length == -1) {
    result.status = LoadStatus::missing;
    result.reason = tr(language(), browser_reasons::kMissing);
  } else if (length < 0) {
    result.status = LoadStatus::unreadable;
    result.reason = tr(language(), length == -2 ? browser_reasons::kStorageUnavailable
                                                : browser_reasons::kDamaged);
  } else {
    result.status = LoadStatus::ok;
    result.bytes = page::take(length);
  }
  return result;
}

std::string BrowserStorage::save(const std::string& name, std::string_view bytes) {
  switch (page::storage_save(name, bytes)) {
    case 0:
      return "";
    case 1:
      return std::string(tr(language(), browser_reasons::kStorageFull));
    default:
      return std::string(tr(language(), browser_reasons::kStorageUnavailable));
  }
}

// --- The console -----------------------------------------------------------------

WebConsole::~WebConsole() {
  flush();
}

void WebConsole::write(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view row = text.substr(0, end);
    pending_.append(row);
    reflow_.text(row);
    if (end == std::string_view::npos) break;
    const Reflow::Ended ended = reflow_.end_row();
    if (ended.kind == ParagraphKind::laid_out) pending_ += kLaidOut;
    if (ended.kind == ParagraphKind::centred) pending_ += kCentred;
    if (ended.continued) pending_ += kJoined;
    pending_ += '\n';
    text.remove_prefix(end + 1);
  }
  reflow_.take_complete();  // the page keeps the paragraphs: only the rule is needed here
  if (pending_.size() > 8192) flush();
}

void WebConsole::move_to_column(int from, int to) {
  reflow_.move(from, to);
  if (to > from) pending_.append(static_cast<std::size_t>(to - from), ' ');
}

void WebConsole::clear_screen() {
  reflow_.clear();
  reflow_.take_all();
  pending_ += '\f';
}

void WebConsole::flush() {
  // The row the game waits on (the title's last line) is marked as it stands.
  if (kind_of(reflow_.open_row()) == ParagraphKind::centred) pending_ += kCentred;
  if (pending_.empty()) return;
  page::write(pending_);
  pending_.clear();
}

std::optional<std::string> WebConsole::read_line(std::size_t max_chars) {
  return read(max_chars, false);
}

std::optional<std::string> WebConsole::read_answer(std::size_t max_chars) {
  return read(max_chars, true);
}

std::optional<std::string> WebConsole::read(std::size_t max_chars, bool answer) {
  flush();
  const int length = page::read_line(static_cast<int>(max_chars), answer);
  if (length < 0) return std::nullopt;
  // A typed line is never joined to the text around it.
  reflow_.keep_apart();
  // As the plain edition reads a line: repaired, cut to length, echoed; a line
  // from the page's own control is no typing, and is not echoed.
  std::string line = utf8::truncated(utf8::repaired(page::take(length)), max_chars);
  if (!page::line_asked_beside()) {
    write(utf8::displayable(line) + "\n");
    flush();
  }
  return line;
}

std::optional<std::string> WebConsole::read_key() {
  flush();
  const int key = page::read_key();
  if (key < 0) return std::nullopt;
  return key_from(key);
}

std::optional<std::string> WebConsole::poll_key() {
  const int key = page::poll_key();
  if (key <= 0) return std::nullopt;
  return key_from(key);
}

void WebConsole::pause(int units) {
  flush();
  if (units > 0) page::sleep(units * kPauseUnitMs);
}

}  // namespace cunicolaria
