#include "web/web_console.h"

#include <emscripten.h>

#include "console/browser_reasons.h"
#include "console/utf8.h"

namespace cunicolaria {

namespace {

// --- The page's side: web/host.js ----------------------------------------------

// clang-format off
EM_JS(void, js_write, (const char* bytes, int length), {
  Module["host"].write(HEAPU8.slice(bytes, bytes + length));
});

// Waits for a line from the page's field (`answer`: the answer to a yes/no
// question, which the page may offer as buttons): its length in bytes (js_take
// then copies it out), or -1 at the end of input.
EM_ASYNC_JS(int, js_read_line, (int max_chars, int answer), {
  return await Module["host"].readLine(max_chars, answer !== 0);
});

// Waits for a key: its code point, or -1 at the end of input.
EM_ASYNC_JS(int, js_read_key, (), {
  return await Module["host"].readKey();
});

// A key typed while the game was busy: its code point, or 0 when none is waiting.
EM_JS(int, js_poll_key, (), {
  return Module["host"].pollKey();
});

EM_ASYNC_JS(void, js_sleep, (int milliseconds), {
  await Module["host"].sleep(milliseconds);
});

// Copies the bytes that the last call returning a length left with the page.
EM_JS(void, js_take, (char* destination), {
  HEAPU8.set(Module["host"].take(), destination);
});

// Loads a file into the page's hands: its length, or -1 missing, -2 storage
// unavailable, -3 not a byte string. js_take then copies it out.
EM_JS(int, js_storage_load, (const char* name, int name_length), {
  return Module["host"].storageLoad(HEAPU8.slice(name, name + name_length));
});

// 0 saved; 1 storage full; 2 storage unavailable.
EM_JS(int, js_storage_save, (const char* name, int name_length, const char* bytes, int length), {
  return Module["host"].storageSave(HEAPU8.slice(name, name + name_length),
                                    HEAPU8.slice(bytes, bytes + length));
});

// clang-format on

// One pause unit, as on the terminal edition.
constexpr int kPauseUnitMs = 930;

std::string taken(int length) {
  std::string bytes(static_cast<std::size_t>(length), '\0');
  if (length > 0) js_take(bytes.data());
  return bytes;
}

std::string key_from(int code_point) {
  std::string key;
  utf8::append(key, static_cast<char32_t>(code_point));
  return key;
}

}  // namespace

// --- Storage ---------------------------------------------------------------------

FileStore::Loaded BrowserStorage::load(const std::string& name) {
  Loaded result;
  const int length = js_storage_load(name.data(), static_cast<int>(name.size()));
  if (length == -1) {
    result.status = LoadStatus::missing;
    result.reason = browser_reasons::kMissing;
  } else if (length < 0) {
    result.status = LoadStatus::unreadable;
    result.reason = length == -2 ? browser_reasons::kStorageUnavailable : browser_reasons::kDamaged;
  } else {
    result.status = LoadStatus::ok;
    result.bytes = taken(length);
  }
  return result;
}

std::string BrowserStorage::save(const std::string& name, std::string_view bytes) {
  switch (js_storage_save(name.data(), static_cast<int>(name.size()), bytes.data(),
                          static_cast<int>(bytes.size()))) {
    case 0:
      return "";
    case 1:
      return std::string(browser_reasons::kStorageFull);
    default:
      return std::string(browser_reasons::kStorageUnavailable);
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
  js_write(pending_.data(), static_cast<int>(pending_.size()));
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
  const int length = js_read_line(static_cast<int>(max_chars), answer ? 1 : 0);
  if (length < 0) return std::nullopt;
  // A typed line is never joined to the text around it.
  reflow_.keep_apart();
  // As the plain edition reads a line: repaired, cut to length, echoed.
  std::string line = utf8::truncated(utf8::repaired(taken(length)), max_chars);
  write(utf8::displayable(line) + "\n");
  flush();
  return line;
}

std::optional<std::string> WebConsole::read_key() {
  flush();
  const int key = js_read_key();
  if (key < 0) return std::nullopt;
  return key_from(key);
}

std::optional<std::string> WebConsole::poll_key() {
  const int key = js_poll_key();
  if (key <= 0) return std::nullopt;
  return key_from(key);
}

void WebConsole::pause(int units) {
  flush();
  if (units > 0) js_sleep(units * kPauseUnitMs);
}

}  // namespace cunicolaria
