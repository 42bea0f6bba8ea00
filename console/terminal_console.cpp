#include "console/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "console/utf8.h"

namespace cunicolaria {

namespace {

// --- Giving the terminal back -------------------------------------------------
//
// The terminal's settings as found, and what the signal handlers need in order to
// give them back. A handler can reach nothing but statics, so this is the one
// piece of mutable state kept outside an object: private to this file, filled
// when the console is made, and touched from handlers only through
// async-signal-safe calls (tcsetattr, tcgetpgrp, write, sigaction, raise).
struct TerminalKeeper {
  int fd = STDIN_FILENO;
  termios found{};  // as the game found it: given back on every ending
  termios raw{};    // the game's keyboard: no line discipline, no echo, signals kept
  volatile sig_atomic_t active = 0;      // a console owns the terminal
  volatile sig_atomic_t raw_on = 0;      // the raw settings are in force
  volatile sig_atomic_t resumed = 0;     // raw again after a stop: redraw the line
  int wake_read = -1, wake_write = -1;   // lets a handler wake a waiting read
  struct sigaction previous[NSIG] = {};  // dispositions to put back at the end
  bool installed[NSIG] = {};
};

TerminalKeeper keeper;

// Signals that end the program: the terminal is given back first, then the signal
// takes its default action, so the exit status says what happened.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};

// Only the foreground may set the terminal: anyone else would be stopped for it.
bool may_set_terminal() {
  const pid_t owner = tcgetpgrp(keeper.fd);
  return owner == -1 || owner == getpgrp();
}

void give_terminal_back() {
  if (keeper.raw_on && may_set_terminal()) tcsetattr(keeper.fd, TCSADRAIN, &keeper.found);
  keeper.raw_on = 0;
}

void take_terminal_again() {
  if (!keeper.active || keeper.raw_on || !may_set_terminal()) return;
  keeper.raw_on = 1;  // first, so that an ending signal in between still gives it back
  tcsetattr(keeper.fd, TCSADRAIN, &keeper.raw);
  keeper.resumed = 1;
  if (keeper.wake_write >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(keeper.wake_write, &byte, 1);
  }
}

void set_disposition(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // A handler runs with every other one held back, so they never interleave.
  for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
  sigaddset(&action.sa_mask, SIGTSTP);
  sigaddset(&action.sa_mask, SIGCONT);
  sigaction(sig, &action, nullptr);
}

void unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

extern "C" void on_ending_signal(int sig) {
  give_terminal_back();
  set_disposition(sig, SIG_DFL);
  unblock(sig);
  raise(sig);
}

extern "C" void on_stop_signal(int) {
  const int saved_errno = errno;
  give_terminal_back();
  set_disposition(SIGTSTP, SIG_DFL);
  unblock(SIGTSTP);
  raise(SIGTSTP);  // stopped here until `fg`
  set_disposition(SIGTSTP, on_stop_signal);
  take_terminal_again();
  errno = saved_errno;
}

// Also after a stop that was not ours to see (SIGSTOP), or a continue in the
// background followed by `fg`.
extern "C" void on_continue_signal(int) {
  const int saved_errno = errno;
  take_terminal_again();
  errno = saved_errno;
}

// Blocks every signal the handlers answer, for the few moments when the main
// program changes what they rely on.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndingSignals) sigaddset(&set, sig);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~HeldSignals() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t old_;
};

void install(int sig, void (*handler)(int)) {
  struct sigaction old {};
  sigaction(sig, nullptr, &old);
  // A signal the caller chose to ignore (nohup, a background job) stays ignored.
  if (old.sa_handler == SIG_IGN) return;
  keeper.previous[sig] = old;
  keeper.installed[sig] = true;
  set_disposition(sig, handler);
}

// Takes the terminal for the game: false when it cannot be put in raw mode.
bool take_terminal(const termios& found) {
  if (keeper.wake_read < 0) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    for (int fd : fds) {
      fcntl(fd, F_SETFD, FD_CLOEXEC);
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    keeper.wake_read = fds[0];
    keeper.wake_write = fds[1];
  }
  termios raw = found;
  raw.c_lflag &= ~(ICANON | ECHO | IEXTEN);
  raw.c_lflag |= ISIG;
  // Ctrl-S and Ctrl-Q reach the game (and do nothing) instead of freezing the screen;
  // Enter arrives whatever the user's CR and NL settings.
  raw.c_iflag &= ~(IXON | ISTRIP | INLCR | IGNCR);
  raw.c_oflag |= OPOST | ONLCR;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  HeldSignals held;
  keeper.found = found;
  keeper.raw = raw;
  keeper.active = 1;
  keeper.resumed = 0;
  for (int sig : kEndingSignals) install(sig, on_ending_signal);
  install(SIGTSTP, on_stop_signal);
  install(SIGCONT, on_continue_signal);
  keeper.raw_on = 1;
  termios now{};
  if (tcsetattr(keeper.fd, TCSADRAIN, &raw) != 0 || tcgetattr(keeper.fd, &now) != 0 ||
      (now.c_lflag & (ICANON | ECHO)) != 0) {
    tcsetattr(keeper.fd, TCSADRAIN, &found);
    keeper.raw_on = 0;
  }
  return keeper.raw_on;
}

void release_terminal() {
  HeldSignals held;
  give_terminal_back();
  keeper.active = 0;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (keeper.installed[sig]) sigaction(sig, &keeper.previous[sig], nullptr);
    keeper.installed[sig] = false;
  }
}

// --- Characters on the screen -------------------------------------------------

bool in(char32_t c, char32_t low, char32_t high) {
  return c >= low && c <= high;
}

// Control and invisible formatting characters: never part of a typed line.
bool is_unacceptable(char32_t c) {
  return c < 0x20 || in(c, 0x7F, 0x9F) || in(c, 0x200B, 0x200F) || in(c, 0x2028, 0x202E) ||
         in(c, 0x2060, 0x206F) || c == 0xFEFF || in(c, 0xFFF9, 0xFFFB);
}

// Cells a character takes on the terminal: combining marks none, East Asian wide
// characters and emoji two.
int cell_width(char32_t c) {
  if (c < 0x300) return 1;
  if (in(c, 0x300, 0x36F) || in(c, 0x1AB0, 0x1AFF) || in(c, 0x1DC0, 0x1DFF) ||
      in(c, 0x20D0, 0x20FF) || in(c, 0xFE00, 0xFE0F) || in(c, 0xFE20, 0xFE2F) ||
      in(c, 0xE0100, 0xE01EF)) {
    return 0;
  }
  if (in(c, 0x1100, 0x115F) || in(c, 0x2E80, 0x303E) || in(c, 0x3041, 0x33FF) ||
      in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF) || in(c, 0xA000, 0xA4CF) ||
      in(c, 0xAC00, 0xD7A3) || in(c, 0xF900, 0xFAFF) || in(c, 0xFE30, 0xFE4F) ||
      in(c, 0xFF00, 0xFF60) || in(c, 0xFFE0, 0xFFE6) || in(c, 0x1F300, 0x1F64F) ||
      in(c, 0x1F900, 0x1F9FF) || in(c, 0x20000, 0x3FFFD)) {
    return 2;
  }
  return 1;
}

// Where the cursor stands, in rows below the row where the current line began and
// a 0-based column. A column equal to the width means the row is full and the
// terminal will wrap before the next character (it has not moved yet).
struct Cursor {
  int row = 0;
  int col = 0;
};

void advance(Cursor& at, int cells, int width) {
  if (cells == 0) return;
  if (at.col + cells > width) {
    ++at.row;
    at.col = 0;
  }
  at.col += cells;
}

// --- Keys -----------------------------------------------------------------------

struct Key {
  enum class Kind {
    character,
    enter,
    erase,
    erase_word,
    erase_line,
    up,
    down,
    end_of_file,  // Ctrl-D
    closed,       // the keyboard is gone: the terminal hung up
    other,
  };
  Kind kind = Kind::other;
  char32_t c = 0;  // the character, or the control byte for the other kinds
};

constexpr int kTimedOut = -1;
constexpr int kClosed = -2;
// An Esc that no other byte follows within this time is the Esc key itself.
constexpr int kEscapeWaitMs = 100;
constexpr std::size_t kHistoryLines = 100;
constexpr std::size_t kOutputChunk = 4096;
constexpr long kPauseUnitMs = 930;

class TerminalConsole : public Console {
 public:
  explicit TerminalConsole(FileStore& files) : files_(files) {}
  ~TerminalConsole() override {
    try {
      flush();
    } catch (const EndOfOutput&) {
    }
    release_terminal();
  }
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void write(std::string_view utf8) override;
  void move_to_column(int from, int to) override;
  void clear_screen() override;
  std::optional<std::string> read_line(std::size_t max_chars) override;
  std::optional<std::string> read_key() override;
  std::optional<std::string> poll_key() override;
  void pause(int units) override;
  void flush() override;
  FileStore& files() override { return files_; }

 private:
  void emit(std::string_view bytes);
  int next_byte(int timeout_ms);
  void unread_byte() { --in_pos_; }
  std::optional<Key> next_key(int timeout_ms);
  Key escape_sequence();
  char32_t utf8_character(unsigned char lead);
  static std::optional<std::string> key_text(const Key& key);

  // The line editor.
  static int terminal_width();
  Cursor row_start_cursor() const;
  Cursor cursor_after(std::size_t count) const;
  void move_cursor_to(Cursor target);
  void draw(std::size_t from, std::size_t to);
  void append(char32_t c);
  void truncate(std::size_t count);
  void replace_line(const std::vector<char32_t>& chars);
  void redraw_after_stop();

  FileStore& files_;
  std::string out_;
  bool closed_ = false;
  // What stands on the screen row since the last line end, to draw it again
  // after a stop and to know where a typed line begins.
  std::string row_text_;

  unsigned char in_buf_[256] = {};
  std::size_t in_len_ = 0;
  std::size_t in_pos_ = 0;

  bool editing_ = false;
  std::size_t max_chars_ = 0;
  std::vector<char32_t> line_;
  int width_ = 80;
  Cursor start_;   // where the first typed character goes
  Cursor cursor_;  // where the terminal's cursor is now
  std::deque<std::vector<char32_t>> history_;
};

// --- Output ---------------------------------------------------------------------

void TerminalConsole::emit(std::string_view bytes) {
  if (closed_) throw EndOfOutput{};
  out_.append(bytes);
  if (out_.size() >= kOutputChunk) flush();
}

void TerminalConsole::write(std::string_view utf8) {
  const std::size_t end = utf8.rfind('\n');
  if (end == std::string_view::npos) {
    row_text_.append(utf8);
  } else {
    row_text_.assign(utf8.substr(end + 1));
  }
  emit(utf8);
}

void TerminalConsole::move_to_column(int, int to) {
  const std::string move = "\x1b[" + std::to_string(to) + "G";
  row_text_ += move;
  emit(move);
}

void TerminalConsole::clear_screen() {
  row_text_.clear();
  emit("\x1b[H\x1b[2J");
}

void TerminalConsole::flush() {
  if (closed_) throw EndOfOutput{};
  std::size_t done = 0;
  while (done < out_.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, out_.data() + done, out_.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, -1);
    } else {
      closed_ = true;  // the terminal is gone
      out_.clear();
      throw EndOfOutput{};
    }
  }
  out_.clear();
}

void TerminalConsole::pause(int units) {
  flush();
  if (units <= 0) return;
  timespec until{};
  clock_gettime(CLOCK_MONOTONIC, &until);
  const long ms = units * kPauseUnitMs;
  until.tv_sec += ms / 1000;
  until.tv_nsec += (ms % 1000) * 1000000L;
  if (until.tv_nsec >= 1000000000L) {
    ++until.tv_sec;
    until.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

// --- Input ----------------------------------------------------------------------

// The next byte typed, waiting at most `timeout_ms` (forever when negative).
int TerminalConsole::next_byte(int timeout_ms) {
  if (in_pos_ < in_len_) return in_buf_[in_pos_++];
  while (true) {
    pollfd fds[2] = {{keeper.fd, POLLIN, 0}, {keeper.wake_read, POLLIN, 0}};
    const int ready = poll(fds, 2, timeout_ms);
    const int poll_error = errno;
    if (keeper.resumed) {
      keeper.resumed = 0;
      char drain[16];
      while (::read(keeper.wake_read, drain, sizeof drain) > 0) {
      }
      redraw_after_stop();
      flush();
    }
    if (ready < 0) {
      if (poll_error == EINTR) continue;
      return kClosed;
    }
    if (ready == 0) return kTimedOut;
    if (fds[0].revents & POLLNVAL) return kClosed;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t got = ::read(keeper.fd, in_buf_, sizeof in_buf_);
      if (got > 0) {
        in_len_ = static_cast<std::size_t>(got);
        in_pos_ = 1;
        return in_buf_[0];
      }
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      return kClosed;  // hung up, or the terminal is gone
    }
  }
}

// One UTF-8 character whose first byte is `lead`; a sequence that breaks off or
// cannot be a character gives U+FFFD, and the byte that broke it is read again.
char32_t TerminalConsole::utf8_character(unsigned char lead) {
  constexpr char32_t kReplacement = 0xFFFD;
  const std::size_t length = utf8::sequence_length(lead);
  if (length == 1) return lead < 0x80 ? char32_t{lead} : kReplacement;
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const int b = next_byte(kEscapeWaitMs);
    if (b < 0) return kReplacement;
    // The second byte's range also refuses overlong forms, surrogates and values
    // past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (i == 1 && lead == 0xE0) low = 0xA0;
    if (i == 1 && lead == 0xED) high = 0x9F;
    if (i == 1 && lead == 0xF0) low = 0x90;
    if (i == 1 && lead == 0xF4) high = 0x8F;
    if (b < low || b > high) {
      unread_byte();
      return kReplacement;
    }
    c = (c << 6) | (static_cast<unsigned char>(b) & 0x3F);
  }
  return c;
}

// What follows an Esc: an arrow, another key's sequence (ignored), or nothing,
// which makes it the Esc key. Esc and an ordinary key is the Esc key, then that key.
Key TerminalConsole::escape_sequence() {
  const Key escape{Key::Kind::erase_line, 0x1B};
  const Key ignored{Key::Kind::other, 0x1B};
  const int introducer = next_byte(kEscapeWaitMs);
  if (introducer < 0) return escape;
  if (introducer != '[' && introducer != 'O') {
    unread_byte();
    return escape;
  }
  int final_byte = -1;
  // Parameters and intermediates, then one final byte; bounded however long.
  for (int count = 0; count < 32; ++count) {
    const int b = next_byte(kEscapeWaitMs);
    if (b < 0) return ignored;
    if (introducer == '[' && b >= 0x20 && b <= 0x3F) continue;
    if (b >= 0x40 && b <= 0x7E) final_byte = b;
    if (final_byte < 0) unread_byte();
    break;
  }
  switch (final_byte) {
    case 'A':
      return {Key::Kind::up, 0x1B};
    case 'B':
      return {Key::Kind::down, 0x1B};
    case 'D':
      return {Key::Kind::erase, 0x1B};  // the left arrow
    default:
      return ignored;
  }
}

std::optional<Key> TerminalConsole::next_key(int timeout_ms) {
  const int b = next_byte(timeout_ms);
  if (b == kTimedOut) return std::nullopt;
  if (b == kClosed) return Key{Key::Kind::closed, 0};
  switch (b) {
    case 0x1B:
      return escape_sequence();
    case '\r':
    case '\n':
      return Key{Key::Kind::enter, static_cast<char32_t>(b)};
    case 0x7F:
    case 0x08:
      return Key{Key::Kind::erase, static_cast<char32_t>(b)};
    case 0x15:
      return Key{Key::Kind::erase_line, 0x15};  // Ctrl-U
    case 0x17:
      return Key{Key::Kind::erase_word, 0x17};  // Ctrl-W
    case 0x04:
      return Key{Key::Kind::end_of_file, 0x04};
    default:
      break;
  }
  const char32_t c = utf8_character(static_cast<unsigned char>(b));
  if (is_unacceptable(c)) return Key{Key::Kind::other, c};
  return Key{Key::Kind::character, c};
}

// A key as the game sees it: one character; empty at end of input.
std::optional<std::string> TerminalConsole::key_text(const Key& key) {
  if (key.kind == Key::Kind::end_of_file || key.kind == Key::Kind::closed) return std::nullopt;
  if (key.kind == Key::Kind::enter) return "\n";
  std::string text;
  utf8::append(text, key.c);
  return text;
}

std::optional<std::string> TerminalConsole::read_key() {
  flush();
  std::optional<Key> key;
  while (!key) key = next_key(-1);
  return key_text(*key);
}

std::optional<std::string> TerminalConsole::poll_key() {
  flush();
  const std::optional<Key> key = next_key(0);
  if (!key) return std::nullopt;
  if (key->kind == Key::Kind::end_of_file) return "\x04";  // only a wait for a key ends there
  return key_text(*key);
}

// --- The line editor --------------------------------------------------------------

int TerminalConsole::terminal_width() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col >= 2) return size.ws_col;
  return 80;
}

// Where the text written since the last line end leaves the cursor.
Cursor TerminalConsole::row_start_cursor() const {
  Cursor at;
  const std::string_view text = row_text_;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text[pos] == '\x1b') {  // our own column move, "\x1b[<n>G"
      std::size_t end = pos + 2;
      int column = 0;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        column = std::min(column * 10 + (text[end] - '0'), 10000);
        ++end;
      }
      if (end < text.size() && text[end] == 'G') {
        at.col = std::min(std::max(column, 1), width_) - 1;
        pos = end + 1;
        continue;
      }
    }
    const char32_t c = utf8::decode(text, pos);
    if (!is_unacceptable(c)) advance(at, cell_width(c), width_);
  }
  return at;
}

Cursor TerminalConsole::cursor_after(std::size_t count) const {
  Cursor at = start_;
  for (std::size_t i = 0; i < count; ++i) advance(at, cell_width(line_[i]), width_);
  return at;
}

// Moves to a place on the line already drawn.
void TerminalConsole::move_cursor_to(Cursor target) {
  std::string move;
  for (int row = cursor_.row; row < target.row; ++row) move += '\n';
  if (cursor_.row > target.row) move += "\x1b[" + std::to_string(cursor_.row - target.row) + "A";
  move += "\x1b[" + std::to_string(target.col + 1) + "G";
  emit(move);
  cursor_ = target;
}

void TerminalConsole::draw(std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) {
    utf8::append(text, line_[i]);
    advance(cursor_, cell_width(line_[i]), width_);
  }
  emit(text);
}

void TerminalConsole::append(char32_t c) {
  if (line_.size() >= max_chars_) return;  // ignored until the line is shortened
  line_.push_back(c);
  draw(line_.size() - 1, line_.size());
}

// Shortens the line to `count` characters and erases the rest from the screen,
// on every row it ran onto.
void TerminalConsole::truncate(std::size_t count) {
  if (count >= line_.size()) return;
  const Cursor end = cursor_after(count);
  if (end.col < width_ && cell_width(line_[count]) > 0) {
    move_cursor_to(end);
    emit("\x1b[J");
    line_.resize(count);
    return;
  }
  // The line now ends at a row's last cell (which only writing into it reaches),
  // or a combining mark leaves its base: draw the last visible character again.
  std::size_t base = count;
  while (base > 0 && cell_width(line_[base - 1]) == 0) --base;
  if (base > 0) {
    --base;
    Cursor at = cursor_after(base);
    if (at.col + cell_width(line_[base]) > width_) at = {at.row + 1, 0};
    move_cursor_to(at);
  } else {
    if (start_.col == width_) start_ = {start_.row + 1, 0};
    move_cursor_to(start_);
  }
  emit("\x1b[J");
  line_.resize(count);
  draw(base, count);
}

void TerminalConsole::replace_line(const std::vector<char32_t>& chars) {
  truncate(0);
  for (char32_t c : chars) append(c);
}

// After `fg`: the shell has written on the screen, so the row and the line being
// typed are drawn again on a clean row.
void TerminalConsole::redraw_after_stop() {
  width_ = terminal_width();
  emit("\r\x1b[K");
  emit(row_text_);
  if (!editing_) return;
  start_ = row_start_cursor();
  cursor_ = start_;
  draw(0, line_.size());
}

std::optional<std::string> TerminalConsole::read_line(std::size_t max_chars) {
  flush();
  width_ = terminal_width();
  start_ = row_start_cursor();
  cursor_ = start_;
  line_.clear();
  max_chars_ = max_chars;
  editing_ = true;
  std::vector<char32_t> draft;          // the new line, while the history is shown
  std::size_t shown = history_.size();  // history_.size(): the new line
  struct Done {
    bool& editing;
    ~Done() { editing = false; }
  } done{editing_};

  while (true) {
    flush();
    std::optional<Key> key;
    while (!key) key = next_key(-1);
    switch (key->kind) {
      case Key::Kind::character:
        append(key->c);
        break;
      case Key::Kind::erase:
        if (!line_.empty()) truncate(line_.size() - 1);
        break;
      case Key::Kind::erase_word: {
        std::size_t count = line_.size();
        while (count > 0 && line_[count - 1] == U' ') --count;
        while (count > 0 && line_[count - 1] != U' ') --count;
        truncate(count);
        break;
      }
      case Key::Kind::erase_line:
        truncate(0);
        break;
      case Key::Kind::up:
        if (shown == 0) break;
        if (shown == history_.size()) draft = line_;
        replace_line(history_[--shown]);
        break;
      case Key::Kind::down:
        if (shown == history_.size()) break;
        ++shown;
        replace_line(shown == history_.size() ? draft : history_[shown]);
        break;
      case Key::Kind::end_of_file:
        if (!line_.empty()) break;  // Ctrl-D ends only an empty line
        return std::nullopt;
      case Key::Kind::closed:
        return std::nullopt;
      case Key::Kind::enter: {
        emit("\n");
        row_text_.clear();
        flush();
        if (!line_.empty() && (history_.empty() || history_.back() != line_)) {
          history_.push_back(line_);
          if (history_.size() > kHistoryLines) history_.pop_front();
        }
        std::string text;
        for (char32_t c : line_) utf8::append(text, c);
        return text;
      }
      case Key::Kind::other:
        break;
    }
  }
}

}  // namespace

std::unique_ptr<Console> make_terminal_console(FileStore& files) {
  termios found{};
  if (keeper.active || tcgetattr(STDIN_FILENO, &found) != 0) return nullptr;
  if (!take_terminal(found)) {
    release_terminal();
    return nullptr;
  }
  return std::make_unique<TerminalConsole>(files);
}

}  // namespace cunicolaria
