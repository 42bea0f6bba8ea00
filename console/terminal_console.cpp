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
#include <string>

#include "console/line_editor.h"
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

// --- The console ----------------------------------------------------------------

// An Esc that no other byte follows within this time is the Esc key itself.
constexpr int kEscapeWaitMs = 100;
constexpr std::size_t kOutputChunk = 4096;
constexpr long kPauseUnitMs = 930;

// The console is also the line editor's key source and screen.
class TerminalConsole : public Console, private KeyBytes, private EditorScreen {
 public:
  // Every character the terminal can show may be typed.
  explicit TerminalConsole(FileStore& files) : files_(files), editor_(*this, cell_width) {}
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
  int byte_within(int timeout_ms);

  // KeyBytes: a byte of the same press is one that comes within the Esc wait.
  int next_byte() override { return byte_within(-1); }
  int next_byte_of_same_press() override { return byte_within(kEscapeWaitMs); }
  void unread_byte() override { --in_pos_; }
  // EditorScreen
  void put(std::string_view bytes) override { emit(bytes); }
  void show() override { flush(); }

  static int terminal_width();
  int row_start_column(int width) const;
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

  LineEditor editor_;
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

// The next byte typed, waiting at most `timeout_ms` (forever when negative); -1
// when none came in time, or the keyboard is gone.
int TerminalConsole::byte_within(int timeout_ms) {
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
      return -1;
    }
    if (ready == 0) return -1;
    if (fds[0].revents & POLLNVAL) return -1;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t got = ::read(keeper.fd, in_buf_, sizeof in_buf_);
      if (got > 0) {
        in_len_ = static_cast<std::size_t>(got);
        in_pos_ = 1;
        return in_buf_[0];
      }
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      return -1;  // hung up, or the terminal is gone
    }
  }
}

std::optional<std::string> TerminalConsole::read_key() {
  flush();
  const Key key = next_key(*this);
  if (key.kind == Key::Kind::end_of_file) return std::nullopt;
  return key_text(key);
}

std::optional<std::string> TerminalConsole::poll_key() {
  flush();
  if (byte_within(0) < 0) return std::nullopt;  // nothing typed, or the keyboard is gone
  unread_byte();
  return key_text(next_key(*this));  // only a wait for a key ends at Ctrl-D
}

// --- The line editor --------------------------------------------------------------

int TerminalConsole::terminal_width() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col >= 2) return size.ws_col;
  return 80;
}

// The column where the text written since the last line end leaves the cursor.
int TerminalConsole::row_start_column(int width) const {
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
        at.col = std::min(std::max(column, 1), width) - 1;
        pos = end + 1;
        continue;
      }
    }
    advance(at, cell_width(utf8::decode(text, pos)), width);
  }
  return at.col;
}

// After `fg`: the shell has written on the screen, so the row and the line being
// typed are drawn again on a clean row.
void TerminalConsole::redraw_after_stop() {
  const int width = terminal_width();
  emit("\r\x1b[K");
  emit(row_text_);
  editor_.redraw(width, row_start_column(width));
}

std::optional<std::string> TerminalConsole::read_line(std::size_t max_chars) {
  flush();
  const int width = terminal_width();
  std::optional<std::string> line =
      editor_.read_line(*this, max_chars, width, row_start_column(width));
  if (line) {
    write("\n");
    flush();
  }
  return line;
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
