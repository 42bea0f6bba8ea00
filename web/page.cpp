// The calls of web/page.h, each made to the page's Module["host"] (web/host.js).
// A text or a file that the page hands back is left with it, and its length
// returned; take() then copies the bytes out.
#include "web/page.h"

#include <emscripten.h>

namespace cunicolaria::page {

namespace {

// clang-format off
EM_JS(void, js_write, (const char* bytes, int length), {
  Module["host"].write(HEAPU8.slice(bytes, bytes + length));
});
// EM_ASYNC_JS suspends the C++ stack until the promise settles, so the caller sees a plain
// blocking call while the page goes on handling events. The key wait and the sleep below work the
// same way; the EM_JS calls cannot wait.
EM_ASYNC_JS(int, js_read_line, (int max_chars, int answer), {
  return await Module["host"].readLine(max_chars, answer !== 0);
});
EM_JS(int, js_line_asked_beside, (), {
  return Module["host"].lineAskedBeside() ? 1 : 0;
});
EM_ASYNC_JS(int, js_read_key, (), {
  return await Module["host"].readKey();
});
EM_JS(int, js_poll_key, (), {
  return Module["host"].pollKey();
});
EM_ASYNC_JS(void, js_sleep, (int milliseconds), {
  await Module["host"].sleep(milliseconds);
});
// Copies all that the page's take() returns, with no length passed, so the destination must
// already have room for the whole of it.
EM_JS(void, js_take, (char* destination), {
  HEAPU8.set(Module["host"].take(), destination);
});
EM_JS(int, js_storage_load, (const char* name, int name_length), {
  return Module["host"].storageLoad(HEAPU8.slice(name, name + name_length));
});
// slice() copies both ranges out of the program's memory, so the page's arrays stay as they are
// when the caller's buffers change or go.
EM_JS(int, js_storage_save, (const char* name, int name_length, const char* bytes, int length), {
  return Module["host"].storageSave(HEAPU8.slice(name, name + name_length),
                                    HEAPU8.slice(bytes, bytes + length));
});

// `what` names the method of Module["host"] that hands over a text or bytes.
EM_JS(int, js_handed, (const char* what), {
  const host = Module["host"];
  return host.hand(host[UTF8ToString(what)]());
});
// `what` names the method of Module["host"] that takes a text.
EM_JS(void, js_tell, (const char* what, const char* text, int length), {
  Module["host"][UTF8ToString(what)](UTF8ToString(text, length));
});

EM_JS(void, js_offer_take_back, (int what), {
  Module["host"].offerTakeBack(what);
});
EM_JS(void, js_game_restored, (), {
  Module["host"].gameRestored();
});
EM_JS(int, js_map_emptied, (), {
  return Module["host"].mapEmptied() ? 1 : 0;
});
EM_JS(void, js_stopped, (int status), {
  Module["host"].stopped(status);
});
EM_JS(int, js_language_pack, (const char* code, int length), {
  const host = Module["host"];
  return host.hand(host.languagePack(UTF8ToString(code, length)));
});
// clang-format on

std::string handed(const char* what) {
  // The length goes straight into take(), before another call can leave other bytes with the page.
  // js_handed does not await, so the named method must return its value, not a promise.
  return take(js_handed(what));
}

// `what` must end in a NUL, as the string literals passed here do. The text needs none, its length
// being passed, but UTF8ToString stops at a NUL inside it, so this way is for text and not for raw
// bytes.
void tell(const char* what, std::string_view text) {
  js_tell(what, text.data(), static_cast<int>(text.size()));
}

}  // namespace

// --- The console -----------------------------------------------------------------

void write(std::string_view bytes) {
  js_write(bytes.data(), static_cast<int>(bytes.size()));
}

int read_line(int max_chars, bool answer) {
  return js_read_line(max_chars, answer ? 1 : 0);
}

// Tells of the line last read, so WebConsole::read() asks it after read_line() and before it waits
// for another.
bool line_asked_beside() {
  return js_line_asked_beside() != 0;
}

int read_key() {
  return js_read_key();
}

int poll_key() {
  return js_poll_key();
}

void sleep(int milliseconds) {
  js_sleep(milliseconds);
}

// A length of zero or less, such as the -1 of an ended input, gives an empty string without
// calling the page. For 5, the string is first made 5 bytes long, then overwritten in place.
std::string take(int length) {
  std::string bytes(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) js_take(bytes.data());
  return bytes;
}

// A negative result is a status and not a length: BrowserStorage::load() sorts those out first and
// calls take() only from 0 up.
int storage_load(std::string_view name) {
  return js_storage_load(name.data(), static_cast<int>(name.size()));
}

int storage_save(std::string_view name, std::string_view bytes) {
  return js_storage_save(name.data(), static_cast<int>(name.size()), bytes.data(),
                         static_cast<int>(bytes.size()));
}

// --- The game in progress ----------------------------------------------------------

std::string resumed_game() {
  return handed("resumedGame");
}

void keep_game(std::string_view history) {
  tell("keepGame", history);
}

void kept_game_refused(std::string_view reason) {
  tell("keptGameRefused", reason);
}

std::string kept_map() {
  return handed("keptMap");
}

void keep_map(std::string_view knowledge) {
  tell("keepMap", knowledge);
}

std::string kept_hints() {
  return handed("keptHints");
}

void keep_hints(std::string_view hints) {
  tell("keepHints", hints);
}

// --- Beside the game's text --------------------------------------------------------

void offer_take_back(int what) {
  js_offer_take_back(what);
}

void game_restored() {
  js_game_restored();
}

void draw_map(std::string_view drawing) {
  tell("drawMap", drawing);
}

bool map_emptied() {
  return js_map_emptied() != 0;
}

void reply_beside(std::string_view reply) {
  tell("replyBeside", reply);
}

// --- The program -------------------------------------------------------------------

void stopped(int status) {
  // main() calls this after the console's scope has closed, so the destructor's flush has already
  // handed over the last text.
  js_stopped(status);
}

std::string upload() {
  return handed("upload");
}

std::string language() {
  return handed("language");
}

void upload_verdict(std::string_view reason) {
  tell("uploadVerdict", reason);
}

// The code goes with its length because a string_view need not end in a NUL. Both main() and
// check_upload() register this function as the source of language packs before they ask for the
// page's language.
std::string language_pack(std::string_view code) {
  return take(js_language_pack(code.data(), static_cast<int>(code.size())));
}

}  // namespace cunicolaria::page
