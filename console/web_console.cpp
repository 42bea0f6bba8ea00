#include "console/web_console.h"

#include <emscripten.h>

#include <algorithm>

#include "console/utf8.h"

namespace cunicolaria {

namespace {

// --- The page's side: web/host.js ----------------------------------------------

// clang-format off
EM_JS(void, js_write, (const char* bytes, int length), {
  Module["host"].write(HEAPU8.slice(bytes, bytes + length));
});

// The next key byte, waiting for one while the page goes on; -1: no more input.
EM_ASYNC_JS(int, js_next_byte, (), {
  return await Module["host"].nextByte();
});

EM_JS(int, js_next_byte_of_same_press, (), {
  return Module["host"].nextByteOfSamePress();
});

EM_JS(void, js_unread_byte, (), {
  Module["host"].unreadByte();
});

EM_JS(int, js_key_waiting, (), {
  return Module["host"].keyWaiting() ? 1 : 0;
});

EM_ASYNC_JS(void, js_sleep, (int milliseconds), {
  await new Promise(resolve => setTimeout(resolve, milliseconds));
});

// Loads a file into the page's hands: its length, or -1 missing, -2 storage
// unavailable, -3 not a byte string. js_storage_take then copies it out.
EM_JS(int, js_storage_load, (const char* name, int name_length), {
  return Module["host"].storageLoad(HEAPU8.slice(name, name + name_length));
});

EM_JS(void, js_storage_take, (char* destination), {
  HEAPU8.set(Module["host"].storageTake(), destination);
});

// 0 saved; 1 storage full; 2 storage unavailable.
EM_JS(int, js_storage_save, (const char* name, int name_length, const char* bytes, int length), {
  return Module["host"].storageSave(HEAPU8.slice(name, name + name_length),
                                    HEAPU8.slice(bytes, bytes + length));
});
// clang-format on

class PageKeys : public KeyBytes {
 public:
  int next_byte() override { return js_next_byte(); }
  int next_byte_of_same_press() override { return js_next_byte_of_same_press(); }
  void unread_byte() override { js_unread_byte(); }
};

// The page's terminal is this wide.
constexpr int kColumns = 80;
// One pause unit, as on the terminal edition.
constexpr int kPauseUnitMs = 930;

// What a typed line may hold: anything printable that takes one cell of the
// terminal, which covers every letter of the game and the accented ones. Combining
// marks, wide characters, emoji and the planes beyond never, since the page cannot
// tell how many cells the browser will give them.
int page_cells(char32_t c) {
  return c < 0x1F000 && cell_width(c) == 1 ? 1 : kRefused;
}

}  // namespace

// --- Storage ---------------------------------------------------------------------

FileStore::Loaded BrowserStorage::load(const std::string& name) {
  Loaded result;
  const int length = js_storage_load(name.data(), static_cast<int>(name.size()));
  if (length == -1) {
    result.status = LoadStatus::missing;
    result.reason = "non c'è nessun salvataggio in questo browser";
  } else if (length < 0) {
    result.status = LoadStatus::unreadable;
    result.reason = length == -2 ? "la memoria del browser non è disponibile"
                                 : "il salvataggio nella memoria del browser è rovinato";
  } else {
    result.status = LoadStatus::ok;
    result.bytes.resize(static_cast<std::size_t>(length));
    if (length > 0) js_storage_take(result.bytes.data());
  }
  return result;
}

std::string BrowserStorage::save(const std::string& name, std::string_view bytes) {
  switch (js_storage_save(name.data(), static_cast<int>(name.size()), bytes.data(),
                          static_cast<int>(bytes.size()))) {
    case 0:
      return "";
    case 1:
      return "la memoria del browser è piena";
    default:
      return "la memoria del browser non è disponibile";
  }
}

// --- The console -----------------------------------------------------------------

WebConsole::WebConsole(FileStore& files) : files_(files), editor_(*this, page_cells) {}

WebConsole::~WebConsole() {
  flush();
}

void WebConsole::write(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const char c = text[pos];
    if (c == '\n') {
      pending_ += "\r\n";
      column_ = 0;
      ++pos;
      continue;
    }
    const std::size_t length = utf8::sequence_length(static_cast<unsigned char>(c));
    pending_.append(text.substr(pos, length));
    pos += length;
    column_ = std::min(column_ + 1, kColumns);
  }
  if (pending_.size() > 8192) flush();
}

void WebConsole::move_to_column(int, int to) {
  pending_ += "\x1b[" + std::to_string(to) + "G";
  column_ = to - 1;
}

void WebConsole::clear_screen() {
  // The page goes blank as the old screen did: nothing is left to scroll back to.
  pending_ += "\x1b[H\x1b[2J\x1b[3J";
  column_ = 0;
}

void WebConsole::flush() {
  if (pending_.empty()) return;
  js_write(pending_.data(), static_cast<int>(pending_.size()));
  pending_.clear();
}

std::optional<std::string> WebConsole::read_line(std::size_t max_chars) {
  flush();
  PageKeys keys;
  std::optional<std::string> line = editor_.read_line(keys, max_chars, kColumns, column_);
  write("\n");  // the line ends on the screen also at the end of input
  flush();
  return line;
}

std::optional<std::string> WebConsole::read_key() {
  flush();
  PageKeys keys;
  const Key key = next_key(keys);
  if (key.kind == Key::Kind::end_of_file) return std::nullopt;
  return key_text(key);
}

std::optional<std::string> WebConsole::poll_key() {
  if (!js_key_waiting()) return std::nullopt;
  PageKeys keys;
  return key_text(next_key(keys));  // only a wait for a key ends at Ctrl-D
}

void WebConsole::pause(int units) {
  flush();
  if (units > 0) js_sleep(units * kPauseUnitMs);
}

}  // namespace cunicolaria
