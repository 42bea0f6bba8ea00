// The narrow interface between the game and the world it runs in: a terminal,
// a plain pipe, a test, or a browser. The engine talks only to this.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/messages.h"

namespace cunicolaria {

// Thrown by every read when the keyboard has nothing more to give.
struct EndOfInput {};
// Thrown when the screen can take no more output (a closed pipe).
struct EndOfOutput {};

// The one saved-game slot and any other file the game keeps, as whole byte strings.
class FileStore {
 public:
  enum class LoadStatus { ok, missing, unreadable };
  struct Loaded {
    LoadStatus status = LoadStatus::missing;
    std::string bytes;  // the content, when ok
    // When not ok: a short phrase in the store's language, complete by itself, that follows
    // "Non posso riprendere la partita: " on the screen (no final full stop, at
    // most 45 characters, so the whole line keeps within 79 columns).
    std::string reason;
  };

  virtual ~FileStore() = default;
  virtual Loaded load(const std::string& name) = 0;
  // Replaces the file with `bytes` as a whole, or leaves any earlier file untouched.
  // Returns an empty string on success, otherwise a short reason that follows
  // "Non posso salvare la partita: " (the same rules as a load's reason).
  virtual std::string save(const std::string& name, std::string_view bytes) = 0;

  // The language of the reasons; the console sets it with its own.
  Language language() const { return language_; }
  void set_language(Language language) { language_ = language; }

 private:
  Language language_;
};

// A keyboard and an 80-column screen. Texts are UTF-8. Wrapping, print zones and
// the number format are not the back-end's business: Screen does them once for all.
class Console {
 public:
  virtual ~Console() = default;

  // Writes text that Screen has already laid out; '\n' ends a line.
  virtual void write(std::string_view utf8) = 0;
  // Moves the cursor on the current row from column `from` to column `to` (1-based).
  virtual void move_to_column(int from, int to) = 0;
  // The game keeps the current row a line of its own (Screen::end_own_line), so
  // that a back-end that joins rows into paragraphs never joins it; the row's
  // line end follows. Nothing is written.
  virtual void keep_apart() {}
  virtual void clear_screen() = 0;

  // Reads one line of at most `max_chars` characters, showing what is typed and
  // ending the screen line. Empty optional: end of input.
  virtual std::optional<std::string> read_line(std::size_t max_chars) = 0;
  // The same, for the answer to a yes/no question: a back-end with buttons may
  // offer the two answers ("S" and "N") beside the field.
  virtual std::optional<std::string> read_answer(std::size_t max_chars) {
    return read_line(max_chars);
  }
  // Reads one key without echo, as one character in UTF-8. Empty: end of input.
  virtual std::optional<std::string> read_key() = 0;
  // A key already typed, without waiting; empty when none is pending.
  virtual std::optional<std::string> poll_key() = 0;
  // Waits `units` pause units of about 0.93 seconds each.
  virtual void pause(int units) = 0;
  // Makes everything written so far visible.
  virtual void flush() {}

  virtual FileStore& files() = 0;

  // The player's language, in which every text is shown: chosen at the start, and
  // changed by LINGUA during the game. The file store's reasons follow it.
  virtual Language language() const { return language_; }
  virtual void set_language(Language language) {
    language_ = language;
    files().set_language(language);
  }

 private:
  Language language_;
};

}  // namespace cunicolaria
