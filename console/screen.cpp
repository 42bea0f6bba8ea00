#include "console/screen.h"

#include <cmath>
#include <cstdio>

#include "console/utf8.h"

namespace cunicolaria {

namespace {

// Printable ASCII is shown as it stands, one column per byte.
bool printable_ascii(std::string_view text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7E) return false;
  }
  return true;
}

}  // namespace

void Screen::write_chars(std::string_view shown, int length) {
  if (used_ + length <= kWidth) {
    // All of it fits on the current line.
    console_.write(shown);
    used_ += length;
    return;
  }
  std::string out;
  std::size_t run_start = 0;
  for (std::size_t pos = 0; pos < shown.size();) {
    if (used_ == kWidth) {
      // The screen wraps here: a character past column 80 goes on a new line.
      out.append(shown.substr(run_start, pos - run_start));
      out += '\n';
      run_start = pos;
      used_ = 0;
    }
    pos += utf8::sequence_length(static_cast<unsigned char>(shown[pos]));
    ++used_;
  }
  out.append(shown.substr(run_start));
  console_.write(out);
}

void Screen::print(std::string_view text) {
  if (printable_ascii(text)) {
    place(text, static_cast<int>(text.size()));
    return;
  }
  const std::string shown = utf8::displayable(text);
  place(shown, static_cast<int>(utf8::length(shown)));
}

void Screen::place(std::string_view shown, int length) {
  if (length == 0) return;
  if (used_ > 0 && used_ + length > kWidth && length <= kWidth) end_line();
  write_chars(shown, length);
}

void Screen::end_line() {
  console_.write("\n");
  used_ = 0;
}

void Screen::end_own_line() {
  console_.keep_apart();
  end_line();
}

void Screen::end_open_line() {
  if (used_ > 0) end_line();
}

std::string Screen::number_text(long value) {
  std::string text = value < 0 ? "-" : " ";
  text += std::to_string(value < 0 ? -static_cast<unsigned long>(value) : value);
  text += ' ';
  return text;
}

std::string Screen::number_text(float value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e7f) {
    return number_text(static_cast<long>(value));
  }
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.7G", std::fabs(static_cast<double>(value)));
  std::string body = digits;
  if (body.rfind("0.", 0) == 0) body.erase(0, 1);  // no zero before the decimal point
  return (value < 0 ? "-" : " ") + body + ' ';
}

void Screen::next_zone() {
  if (used_ >= 4 * kZoneWidth) {
    end_line();
    return;
  }
  // A column move, not a write of blanks: a back-end that lays out by columns
  // (the page) learns from it that the row is a table.
  const int target = (used_ / kZoneWidth + 1) * kZoneWidth;
  console_.move_to_column(used_ + 1, target + 1);
  used_ = target;
}

void Screen::move_to_column(int column) {
  const int target = std::min(std::max(column, 1), kWidth) - 1;
  // Only forward: a plain back-end cannot take back what it wrote.
  if (target <= used_) return;
  console_.move_to_column(used_ + 1, target + 1);
  used_ = target;
}

void Screen::clear() {
  console_.clear_screen();
  used_ = 0;
}

std::string Screen::read_line() {
  console_.flush();
  return read_through(console_.read_line(kMaxLine));
}

std::string Screen::read_answer() {
  console_.flush();
  return read_through(console_.read_answer(kMaxLine));
}

std::string Screen::read_through(std::optional<std::string> line) {
  if (!line) throw EndOfInput{};  // the open line is still open: the session ends it
  used_ = 0;
  return *line;
}

std::string Screen::read_key() {
  console_.flush();
  auto key = console_.read_key();
  if (!key) throw EndOfInput{};
  return *key;
}

bool Screen::key_pending() {
  return console_.poll_key().has_value();
}

void Screen::pause(int units) {
  console_.flush();
  if (units > 0) console_.pause(units);
}

}  // namespace cunicolaria
