// The 80-column screen rules, the print zones and the number format, kept once
// above every back-end. Columns count characters, not bytes.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace cunicolaria {

class Screen {
 public:
  static constexpr int kWidth = 80;
  static constexpr int kZoneWidth = 14;
  static constexpr std::size_t kMaxLine = 255;

  explicit Screen(Console& console) : console_(console) {}

  // Prints one item at the cursor; an item that would cross column 80 starts a
  // new line when it fits on one, a longer one continues on the following lines.
  void print(std::string_view text);
  void print_line(std::string_view text) { print(text), end_line(); }
  // Ends the current line; on an empty line this prints an empty line.
  void end_line();
  // Ends the line as a line of its own, which a screen narrower than the game's
  // never joins with the lines around it (the room line, each thing listed).
  void end_own_line();
  // Ends the line only when something stands on it.
  void end_open_line();

  // The console number format: sign position, digits, one trailing blank.
  static std::string number_text(long value);
  // The same for a real, with at most seven significant digits.
  static std::string number_text(float value);
  void print_number(long value) { print(number_text(value)); }
  void print_number(float value) { print(number_text(value)); }

  // Moves to the next 14-column print zone; from column 57 on, ends the line.
  void next_zone();
  // Puts the cursor at column `column` (1-based) of the current row, if it lies
  // ahead of the cursor; the game never moves back.
  void move_to_column(int column);
  void clear();

  // Reading, with end of input turned into EndOfInput.
  std::string read_line();
  // A line that answers a yes/no question.
  std::string read_answer();
  std::string read_key();
  bool key_pending();
  void pause(int units);

  // The current column, 1-based (1 at the start of a line).
  int column() const { return used_ + 1; }
  Console& console() { return console_; }
  FileStore& files() { return console_.files(); }

 private:
  std::string read_through(std::optional<std::string> line);
  // Places text that is already displayable and `length` characters long.
  void place(std::string_view shown, int length);
  void write_chars(std::string_view shown, int length);

  Console& console_;
  int used_ = 0;  // characters already on the current line
};

}  // namespace cunicolaria
