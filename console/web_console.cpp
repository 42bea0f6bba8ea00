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

// One pause unit, as on the terminal edition.
constexpr int kPauseUnitMs = 930;

std::string csi(int count, char final_byte) {
  return "\x1b[" + std::to_string(count) + final_byte;
}

std::string to_utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) utf8::append(out, c);
  return out;
}

std::u32string to_chars(std::string_view text) {
  std::u32string out;
  for (std::size_t pos = 0; pos < text.size();) out += utf8::decode(text, pos);
  return out;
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

// --- Keys ------------------------------------------------------------------------

namespace {
bool in(char32_t c, char32_t low, char32_t high) {
  return c >= low && c <= high;
}
}  // namespace

bool is_line_character(char32_t c) {
  if (c < 0x20 || in(c, 0x7F, 0x9F)) return false;  // control characters
  if (in(c, 0x200B, 0x200F) || in(c, 0x2028, 0x202E) || in(c, 0x2060, 0x206F) || c == 0xFEFF ||
      in(c, 0xFFF9, 0xFFFB)) {
    return false;  // invisible formatting
  }
  if (c < 0x300) return true;  // Latin letters, accented ones included
  if (in(c, 0x300, 0x36F) || in(c, 0x1AB0, 0x1AFF) || in(c, 0x1DC0, 0x1DFF) ||
      in(c, 0x20D0, 0x20FF) || in(c, 0xFE00, 0xFE0F) || in(c, 0xFE20, 0xFE2F)) {
    return false;  // combining marks
  }
  if (in(c, 0x1100, 0x115F) || in(c, 0x2E80, 0x303E) || in(c, 0x3041, 0x33FF) ||
      in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF) || in(c, 0xA000, 0xA4CF) ||
      in(c, 0xAC00, 0xD7A3) || in(c, 0xF900, 0xFAFF) || in(c, 0xFE30, 0xFE4F) ||
      in(c, 0xFF00, 0xFF60) || in(c, 0xFFE0, 0xFFE6) || c >= 0x1F000) {
    return false;  // wide characters, emoji and the planes beyond
  }
  return true;
}

EditorKey read_editor_key(KeyBytes& bytes) {
  using Kind = EditorKey::Kind;
  const int b = bytes.next_byte();
  if (b < 0) return {Kind::end_of_input, ""};
  const std::string byte(1, static_cast<char>(b));
  switch (b) {
    case '\r':
    case '\n':
      return {Kind::enter, "\n"};
    case 0x7F:
    case 0x08:
      return {Kind::erase_last, byte};
    case 0x15:
      return {Kind::erase_line, byte};  // Ctrl-U
    case 0x17:
      return {Kind::erase_word, byte};  // Ctrl-W
    case 0x04:
      return {Kind::end_of_input, byte};
    case 0x1B: {
      const int introducer = bytes.next_byte_of_same_press();
      if (introducer < 0) return {Kind::erase_line, byte};
      if (introducer != '[' && introducer != 'O') {
        bytes.unread_byte();
        return {Kind::erase_line, byte};
      }
      // Parameters and intermediates, then one final byte; bounded however long.
      int final_byte = -1;
      for (int count = 0; count < 32; ++count) {
        const int next = bytes.next_byte_of_same_press();
        if (next < 0) break;
        if (introducer == '[' && in(static_cast<char32_t>(next), 0x20, 0x3F)) continue;
        if (in(static_cast<char32_t>(next), 0x40, 0x7E)) {
          final_byte = next;
        } else {
          bytes.unread_byte();
        }
        break;
      }
      switch (final_byte) {
        case 'A':
          return {Kind::previous, byte};
        case 'B':
          return {Kind::next, byte};
        case 'D':
          return {Kind::erase_last, byte};  // the left arrow
        default:
          return {Kind::other, byte};
      }
    }
    default:
      break;
  }
  if (b < 0x20) return {Kind::other, byte};
  // A character in UTF-8; a sequence that breaks off, or cannot be a character,
  // is one U+FFFD, and the byte that broke it is read again.
  std::string text = byte;
  const std::size_t length = utf8::sequence_length(static_cast<unsigned char>(b));
  for (std::size_t i = 1; i < length; ++i) {
    const int next = bytes.next_byte_of_same_press();
    if (next < 0) break;
    if ((next & 0xC0) != 0x80) {
      bytes.unread_byte();
      break;
    }
    text += static_cast<char>(next);
  }
  std::size_t pos = 0;
  const char32_t c = utf8::decode(text, pos);
  if (pos != text.size()) return {Kind::other, "\uFFFD"};
  return {is_line_character(c) ? Kind::character : Kind::other, text};
}

// --- The console -----------------------------------------------------------------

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
    column_ = std::min(column_ + 1, 80);
  }
  if (pending_.size() > 8192) flush();
}

void WebConsole::move_to_column(int, int to) {
  pending_ += csi(to, 'G');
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

void WebConsole::redraw(const std::u32string& from, const std::u32string& to, int start) {
  const auto common = static_cast<std::size_t>(
      std::mismatch(from.begin(), from.end(), to.begin(), to.end()).first - from.begin());
  if (common < from.size()) {
    // Back to where the first changed character stands, and wipe from there.
    const int position = start + static_cast<int>(common);
    const int row = position / 80;
    if (cursor_row_ > row) pending_ += csi(cursor_row_ - row, 'A');
    pending_ += csi(position % 80 + 1, 'G');
    pending_ += "\x1b[J";
    cursor_row_ = row;
  }
  if (common < to.size()) {
    pending_ += to_utf8(std::u32string_view(to).substr(common));
    // The terminal wraps by itself; after the 80th column the cursor waits on
    // the same row until the next character comes.
    cursor_row_ = (start + static_cast<int>(to.size()) - 1) / 80;
  }
  flush();
}

std::optional<std::string> WebConsole::read_line(std::size_t max_chars) {
  using Kind = EditorKey::Kind;
  flush();
  PageKeys keys;
  const int start = column_;
  cursor_row_ = 0;
  std::u32string line;
  std::u32string draft;  // the new line, while Up shows earlier ones
  std::size_t recalled = history_.size();
  const auto show = [&](std::u32string to) {
    if (to.size() > max_chars) to.resize(max_chars);
    redraw(line, to, start);
    line = std::move(to);
  };
  while (true) {
    const EditorKey key = read_editor_key(keys);
    switch (key.kind) {
      case Kind::character:
        // Further keys are ignored until the line is shortened.
        if (line.size() < max_chars) show(line + to_chars(key.text));
        break;
      case Kind::erase_last:
        if (!line.empty()) show(line.substr(0, line.size() - 1));
        break;
      case Kind::erase_word: {
        std::size_t count = line.size();
        while (count > 0 && line[count - 1] == U' ') --count;
        while (count > 0 && line[count - 1] != U' ') --count;
        show(line.substr(0, count));
        break;
      }
      case Kind::erase_line:
        show(U"");
        break;
      case Kind::previous:
        if (recalled > 0) {
          if (recalled == history_.size()) draft = line;
          show(to_chars(history_[--recalled]));
        }
        break;
      case Kind::next:
        if (recalled < history_.size()) {
          ++recalled;
          show(recalled == history_.size() ? draft : to_chars(history_[recalled]));
        }
        break;
      case Kind::enter: {
        pending_ += "\r\n";
        column_ = 0;
        flush();
        std::string text = to_utf8(line);
        if (!text.empty() && (history_.empty() || history_.back() != text)) {
          if (history_.size() == kHistoryLength) history_.erase(history_.begin());
          history_.push_back(text);
        }
        return text;
      }
      case Kind::end_of_input:
        if (!key.text.empty() && !line.empty()) break;  // Ctrl-D only ends an empty line
        pending_ += "\r\n";
        column_ = 0;
        flush();
        return std::nullopt;
      case Kind::other:
        break;
    }
  }
}

std::optional<std::string> WebConsole::read_key() {
  flush();
  PageKeys keys;
  const EditorKey key = read_editor_key(keys);
  if (key.kind == EditorKey::Kind::end_of_input) return std::nullopt;
  return key.text;
}

std::optional<std::string> WebConsole::poll_key() {
  if (!js_key_waiting()) return std::nullopt;
  PageKeys keys;
  const EditorKey key = read_editor_key(keys);
  if (key.text.empty()) return std::nullopt;
  return key.text;
}

void WebConsole::pause(int units) {
  flush();
  if (units > 0) js_sleep(units * kPauseUnitMs);
}

}  // namespace cunicolaria
