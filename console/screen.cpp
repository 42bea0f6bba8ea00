#include "console/screen.h"

#include <cmath>
#include <cstdint>
#include <cstring>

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

// The exact decimal digits of a float's magnitude: the value is digits * 10^scale.
// Every float is a whole number times a power of two, so its decimal expansion
// ends; it is worked out digit by digit, as on paper.
struct ExactDecimal {
  std::string digits;  // most significant first, no leading zero
  int scale = 0;
};

// digits *= factor, for a factor below 10.
void multiply(std::string& digits, int factor) {
  int carry = 0;
  for (auto at = digits.rbegin(); at != digits.rend(); ++at) {
    const int product = (*at - '0') * factor + carry;
    *at = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  if (carry > 0) digits.insert(digits.begin(), static_cast<char>('0' + carry));
}

ExactDecimal exact_decimal(float magnitude) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const auto biased = static_cast<int>((bits >> 23) & 0xFFu);
  std::uint32_t mantissa = bits & 0x7FFFFFu;
  int exponent = -149;  // a subnormal's
  if (biased > 0) {
    mantissa |= 0x800000u;
    exponent = biased - 150;
  }
  ExactDecimal exact{std::to_string(mantissa), 0};
  for (; exponent > 0; --exponent) multiply(exact.digits, 2);
  // m / 2^k is m * 5^k / 10^k.
  for (; exponent < 0; ++exponent, --exact.scale) multiply(exact.digits, 5);
  return exact;
}

// The magnitude as "%.7G" writes it: seven significant digits, rounded to the
// nearest (halves to the even digit), without trailing zeros; an exponent
// ("1.5E+07", "1E-05") below 0.0001 and from ten million up.
std::string seven_significant_digits(float magnitude) {
  if (std::isnan(magnitude)) return "NAN";
  if (std::isinf(magnitude)) return "INF";
  if (magnitude == 0) return "0";
  constexpr int kDigits = 7;
  ExactDecimal exact = exact_decimal(magnitude);
  const auto length = static_cast<int>(exact.digits.size());
  int power = length - 1 + exact.scale;  // of the first digit
  std::string kept = exact.digits.substr(0, kDigits);
  if (length > kDigits) {
    const std::string_view rest = std::string_view(exact.digits).substr(kDigits);
    const bool above_half =
        rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != rest.npos);
    const bool half = rest[0] == '5' && !above_half;
    if (above_half || (half && (kept.back() - '0') % 2 == 1)) {
      auto at = kept.rbegin();
      for (; at != kept.rend() && *at == '9'; ++at) *at = '0';
      if (at == kept.rend()) {
        kept.insert(kept.begin(), '1');
        kept.pop_back();
        ++power;
      } else {
        ++*at;
      }
    }
  }
  kept.resize(kDigits, '0');
  const auto without_trailing_zeros = [](std::string text) {
    if (text.find('.') == text.npos) return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  };
  if (power < -4 || power >= kDigits) {
    std::string text = without_trailing_zeros(kept.substr(0, 1) + '.' + kept.substr(1));
    const int shown = power < 0 ? -power : power;
    text += power < 0 ? "E-" : "E+";
    if (shown < 10) text += '0';
    return text + std::to_string(shown);
  }
  if (power < 0)
    return without_trailing_zeros("0." + std::string(static_cast<std::size_t>(-power - 1), '0') +
                                  kept);
  const std::size_t whole = static_cast<std::size_t>(power) + 1;
  return without_trailing_zeros(kept.substr(0, whole) + '.' + kept.substr(whole));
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
  std::string body = seven_significant_digits(std::fabs(value));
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
