// The program's contract with its page: every call the program makes to the page,
// one a line. The page's side of each is the method of the same name, in
// camelCase, of the Host (or, for the upload check, the UploadCheck) of
// web/host.js, which Emscripten's module holds as Module["host"]. Texts go both
// ways as UTF-8 bytes; a file's bytes as they are. Built only with Emscripten.
#pragma once

#include <string>
#include <string_view>

namespace cunicolaria::page {

// --- The console (web/web_console.cpp) -----------------------------------------------
void write(std::string_view bytes);         // the game's text, with the console's marks
int read_line(int max_chars, bool answer);  // waits for a line (answer: to a yes/no question):
                                            // its length (take()), -1 at the end
bool line_asked_beside();                   // that line came from a control, for reply_beside()
int read_key();                           // waits for a key: its code point, -1 at the end of input
int poll_key();                           // a key typed while the game was busy; 0 when none is
void sleep(int milliseconds);             // a pause, with the page's event loop free meanwhile
std::string take(int length);             // the bytes the last call that gave a length left
int storage_load(std::string_view name);  // length (take()); -1 none; -2 no storage; -3 bad
int storage_save(std::string_view name, std::string_view bytes);  // 0; 1 full; 2 no storage

// --- The game in progress (web/browser_keeper.cpp) -----------------------------------
std::string resumed_game();                       // the history offered to go on with; "": new
void keep_game(std::string_view history);         // the game in progress; "" forgets it all
void kept_game_refused(std::string_view reason);  // it could not be used: a new game starts
std::string kept_map();                           // the map an earlier visit kept; "": none
void keep_map(std::string_view knowledge);        // the map to keep, at every turn start
std::string kept_hints();                         // the hints kept with the game in progress
void keep_hints(std::string_view hints);          // the hints told, kept with the game

// --- Beside the game's text (web/browser_keeper.cpp) ---------------------------------
void offer_take_back(int what);           // a line is read: 1 back a move, 0 nothing, 2 the ending
void game_restored();                     // RIPRENDI took the saved game
void draw_map(std::string_view drawing);  // the map panel's drawing, at every turn start
bool map_emptied();                       // the player emptied the map since the last turn start
void reply_beside(std::string_view reply);  // the reply to line_asked_beside(), a text of lines

// --- The program (web/web_main.cpp) --------------------------------------------------
void stopped(int status);                          // the program has stopped, with this status
std::string upload();                              // the file the page holds for the upload check
void upload_verdict(std::string_view reason);      // RIPRENDI's reason for it; "": it would take it
std::string language();                            // the page's language code ("it", "en")
std::string language_pack(std::string_view code);  // that language's pack as fetched; "": none

}  // namespace cunicolaria::page
