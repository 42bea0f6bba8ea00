#include "console/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "console/line_editor.h"
#include "console/utf8.h"
#include "console/window_rows.h"

namespace cunicolaria {

namespace {

// --- Giving the terminal back -------------------------------------------------
//
// The terminal's settings as found, and what the signal handlers need in order to
// give them back. A handler can reach nothing but statics, so this is the one
// piece of mutable state kept outside an object: private to this file, filled
// when the console is made, and touched from handlers only through
// async-signal-safe calls (tcgetattr, tcsetattr, tcgetpgrp, write, sigaction,
// sigpending, raise, kill).
struct TerminalKeeper {
  int fd = STDIN_FILENO;
  termios found{};  // as the game found it: given back on every ending
  termios raw{};    // the game's keyboard: no line discipline, no echo, signals kept
  volatile sig_atomic_t active = 0;       // a console owns the terminal
  volatile sig_atomic_t raw_on = 0;       // the raw settings are in force
  volatile sig_atomic_t resumed = 0;      // raw again after a stop: redraw the line
  volatile sig_atomic_t resized = 0;      // the window changed: redraw the line to fit
  volatile sig_atomic_t line_open = 0;    // the last byte written did not end a line
  volatile sig_atomic_t interrupted = 0;  // Ctrl-C: the game ends as at the end of input
  int wake_read = -1, wake_write = -1;    // lets a handler wake a waiting read
  struct sigaction previous[NSIG] = {};   // dispositions to put back at the end
  bool installed[NSIG] = {};
};

TerminalKeeper keeper;

// Signals that end the program: the terminal is given back first, then the signal
// takes its default action, so the exit status says what happened.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
// Signals after which the program goes on (SIGINT only as far as the game's end,
// which then ends the program with it).
constexpr int kNotingSignals[] = {SIGINT, SIGTSTP, SIGCONT, SIGWINCH};

void add_handled_signals(sigset_t& set) {
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  for (int sig : kNotingSignals) sigaddset(&set, sig);
}

// Only the foreground may set the terminal: anyone else would be stopped for it.
bool may_set_terminal() {
  const pid_t owner = tcgetpgrp(keeper.fd);
  return owner == -1 || owner == getpgrp();
}

void give_terminal_back() {
  if (keeper.raw_on && may_set_terminal()) tcsetattr(keeper.fd, TCSADRAIN, &keeper.found);
  keeper.raw_on = 0;
}

void wake_reader() {
  if (keeper.wake_write >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(keeper.wake_write, &byte, 1);
  }
}

// Whether the terminal's settings are the game's in every point the game set.
bool raw_in_force(const termios& now) {
  const termios& raw = keeper.raw;
  constexpr tcflag_t kLocal = ICANON | ECHO | IEXTEN | ISIG;
  constexpr tcflag_t kInput = IXON | ISTRIP | INLCR | IGNCR;
  constexpr tcflag_t kOutput = OPOST | ONLCR;
  return (now.c_lflag & kLocal) == (raw.c_lflag & kLocal) &&
         (now.c_iflag & kInput) == (raw.c_iflag & kInput) &&
         (now.c_oflag & kOutput) == (raw.c_oflag & kOutput) && now.c_cc[VMIN] == raw.c_cc[VMIN] &&
         now.c_cc[VTIME] == raw.c_cc[VTIME];
}

// Whether a signal that ends the program waits, held back while a handler runs.
bool ending_signal_pending() {
  sigset_t pending;
  sigemptyset(&pending);
  if (sigpending(&pending) != 0) return false;
  for (int sig : kEndingSignals) {
    if (sigismember(&pending, sig) == 1) return true;
  }
  return false;
}

// Back in the foreground after any stop, also one that could not be caught
// (SIGSTOP): the shell may have set its own settings meanwhile, so they are read
// again and the game's set again when they differ; then the line is drawn again.
void take_terminal_again() {
  if (!keeper.active) return;
  // Continued in the background (bg, kill -CONT): the game cannot take the keyboard
  // there, and the shell's fg of a running job sends no SIGCONT to say it may. So
  // stop as a read from the background would, and fg continues us in front. Not
  // when it was continued to end (the shell's kill of a stopped job sends SIGTERM,
  // then SIGCONT): the ending signal is taken as soon as this handler returns.
  if (!may_set_terminal() && !ending_signal_pending()) kill(0, SIGTTIN);
  if (!may_set_terminal()) return;
  termios now{};
  if (!keeper.raw_on || tcgetattr(keeper.fd, &now) != 0 || !raw_in_force(now)) {
    keeper.raw_on = 1;  // first, so that an ending signal in between still gives it back
    tcsetattr(keeper.fd, TCSADRAIN, &keeper.raw);
  }
  keeper.resumed = 1;
  wake_reader();
}

void set_disposition(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // A handler runs with every other one held back, so they never interleave.
  add_handled_signals(action.sa_mask);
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
  // The shell's prompt and messages start on a line of their own.
  if (keeper.line_open && may_set_terminal()) {
    [[maybe_unused]] const ssize_t ignored = ::write(STDOUT_FILENO, "\n", 1);
  }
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

// Ctrl-C: whatever waits for the player ends as at the end of input, so that the
// game in progress is kept and the line ended before the program leaves.
extern "C" void on_interrupt(int) {
  const int saved_errno = errno;
  keeper.interrupted = 1;
  wake_reader();
  errno = saved_errno;
}

extern "C" void on_window_change(int) {
  const int saved_errno = errno;
  keeper.resized = 1;
  wake_reader();
  errno = saved_errno;
}

// Blocks every signal the handlers answer, for the few moments when the main
// program changes what they rely on.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t set;
    sigemptyset(&set);
    add_handled_signals(set);
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~HeldSignals() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t old_{};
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

// The pipe through which a handler wakes a waiting read.
bool make_wake_pipe() {
  if (keeper.wake_read >= 0) return true;
  int fds[2];
  if (pipe(fds) != 0) return false;
  for (int fd : fds) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  keeper.wake_read = fds[0];
  keeper.wake_write = fds[1];
  return true;
}

// A terminal that keeps its own settings only hears Ctrl-C.
void listen_for_interrupt() {
  make_wake_pipe();
  HeldSignals held;
  keeper.interrupted = 0;
  install(SIGINT, on_interrupt);
}

// Takes the terminal for the game: false when it cannot be put in raw mode.
bool take_terminal(const termios& found) {
  if (!make_wake_pipe()) return false;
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
  keeper.resized = 0;
  keeper.interrupted = 0;
  for (int sig : kEndingSignals) install(sig, on_ending_signal);
  install(SIGINT, on_interrupt);
  install(SIGTSTP, on_stop_signal);
  install(SIGCONT, on_continue_signal);
  install(SIGWINCH, on_window_change);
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

// The convention of line editors and curses programs: such a terminal shows an
// escape sequence as garbage.
bool takes_no_escapes() {
  const char* term = std::getenv("TERM");
  return term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
}

// The window's size as the terminal tells it; all zeros when it does not say.
winsize window() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return winsize{};
  return size;
}

// `text` broken between words into lines of at most `width` characters.
std::string wrapped(std::string_view text, std::size_t width) {
  std::string out;
  for (const std::string& line : utf8::wrapped(text, width)) out += line + '\n';
  return out;
}

// --- What both kinds of terminal share ---------------------------------------------

constexpr std::size_t kOutputChunk = 4096;
constexpr long kPauseUnitMs = 930;
constexpr int kGameColumns = 80;
constexpr int kGameRows = 25;

// The game's rows go out through WindowRows: as they are in a window of at least
// 80 x 25, broken or cut to fit a narrower one. In a window smaller than that, a
// page that would scroll its first rows away before the player has read them
// (too many rows for a short window, or rows that a narrow one breaks in two)
// waits at the window's foot.
class TerminalBase : public TerminalConsole {
 public:
  TerminalBase(FileStore& files, bool escapes) : files_(files), escapes_(escapes), rows_(escapes) {}

  void write(std::string_view utf8) final;
  void move_to_column(int from, int to) final;
  void keep_apart() final;
  void clear_screen() final;
  void pause(int units) override;
  void flush() final;
  FileStore& files() override { return files_; }
  int output_error() const override { return error_; }
  void say(std::string_view text) final;
  void say_and_wait(std::string_view text) final;
  bool interrupted() const final { return keeper.interrupted != 0; }

  // Says once that the window is smaller than the game's screen, and waits for a key.
  void warn_if_small();

 protected:
  // Bytes for the terminal as they are, past the game's rows (the line editor's).
  void emit(std::string_view bytes);
  // Flushes what is left, when nothing can be done about a failure any more.
  void flush_at_end() noexcept;
  // The bytes shown on the cursor's screen row since that row began.
  const std::string& cursor_row() const { return cursor_row_; }
  // The player has read the screen so far (a key or a line was typed); the row
  // the cursor stands on, read with the rest, is no part of the next page.
  void page_read() { page_rows_ = cursor_row_.empty() ? 0 : -1; }
  // How to go on after the warning.
  virtual const char* key_hint() const = 0;
  // Shown at the window's foot before a page goes on past its height, in the
  // style of the game's own "- Premi <spazio> per continuare -".
  virtual const char* more_prompt() const = 0;
  // Waits for what lets such a page go on, with the prompt on the cursor's row,
  // and leaves the cursor at the start of a row; EndOfInput when there is none.
  virtual void wait_for_more() = 0;

 private:
  enum class RowMode { unknown, as_is, laid_out };

  void write_out();
  void add_text(std::string_view text);
  void end_row();
  void choose_row_mode();
  void show(const std::vector<std::string>& rows, bool last_open);
  void show_row(std::string_view bytes, bool ended);
  void wait_at_foot();
  // The window's width as last asked, the game's where the window does not say.
  int width() const { return size_.ws_col == 0 ? kGameColumns : size_.ws_col; }

  FileStore& files_;
  bool escapes_;
  std::string out_;
  int error_ = 0;

  WindowRows rows_;
  RowMode mode_ = RowMode::unknown;  // for the row being written
  winsize size_{};                   // the window, as last asked
  std::string cursor_row_;
  int page_rows_ = 0;  // screen rows written since the player last read the screen
};

void TerminalBase::emit(std::string_view bytes) {
  if (error_ != 0) throw EndOfOutput{};
  out_.append(bytes);
  if (out_.size() >= kOutputChunk) write_out();
}

void TerminalBase::write_out() {
  if (error_ != 0) throw EndOfOutput{};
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
      error_ = n < 0 ? errno : EIO;  // the terminal is gone
      out_.clear();
      throw EndOfOutput{};
    }
  }
  if (!out_.empty()) keeper.line_open = out_.back() != '\n';
  out_.clear();
}

void TerminalBase::flush() {
  // Also between rows: a paragraph that waits for its next row is shown now.
  if (rows_.holding() && mode_ != RowMode::as_is) {
    size_ = window();
    const RowMode row_mode = mode_;
    mode_ = RowMode::laid_out;
    show(rows_.show_open(width()), true);
    mode_ = row_mode;
  }
  write_out();
}

void TerminalBase::flush_at_end() noexcept {
  try {
    flush();
  } catch (const EndOfOutput&) {
  } catch (const EndOfInput&) {
  }
}

// A row that begins is shown as it is when the window holds the game's whole
// screen, and through WindowRows otherwise.
void TerminalBase::choose_row_mode() {
  if (mode_ != RowMode::unknown) return;
  size_ = window();
  const bool wide = size_.ws_col == 0 || size_.ws_col >= kGameColumns;
  const bool tall = size_.ws_row == 0 || size_.ws_row >= kGameRows;
  mode_ = wide && tall ? RowMode::as_is : RowMode::laid_out;
  // A paragraph that waited for its next row, in a window that has grown since.
  if (mode_ == RowMode::as_is && rows_.holding()) show(rows_.show_open(width()), true);
}

void TerminalBase::write(std::string_view utf8) {
  while (!utf8.empty()) {
    const std::size_t end = utf8.find('\n');
    add_text(utf8.substr(0, end));
    if (end == std::string_view::npos) return;
    end_row();
    utf8.remove_prefix(end + 1);
  }
}

void TerminalBase::add_text(std::string_view text) {
  if (text.empty()) return;
  choose_row_mode();
  if (mode_ == RowMode::laid_out) {
    rows_.text(text);
  } else {
    cursor_row_.append(text);
    emit(text);
  }
}

void TerminalBase::end_row() {
  choose_row_mode();
  if (mode_ == RowMode::laid_out) {
    size_ = window();
    show(rows_.end_row(width()), false);
  } else {
    show_row({}, true);
  }
  mode_ = RowMode::unknown;
}

void TerminalBase::move_to_column(int from, int to) {
  choose_row_mode();
  if (mode_ == RowMode::laid_out) {
    rows_.move(from, to);
  } else if (escapes_ && from == 1) {
    // From the row's start (the title's centring) the cursor jumps; after text
    // on the row (a print zone) blanks cover what the row held.
    const std::string move = "\x1b[" + std::to_string(to) + "G";
    cursor_row_ += move;
    emit(move);
  } else if (to > from) {
    const std::string spaces(static_cast<std::size_t>(to - from), ' ');
    cursor_row_ += spaces;
    emit(spaces);
  }
}

void TerminalBase::keep_apart() {
  choose_row_mode();
  if (mode_ == RowMode::laid_out) rows_.keep_apart();
}

void TerminalBase::clear_screen() {
  rows_.clear();
  mode_ = RowMode::unknown;
  cursor_row_.clear();
  page_rows_ = 0;
  emit(escapes_ ? "\x1b[H\x1b[2J" : "\f");
}

// Whether a row holds nothing but blanks and column moves.
bool shows_nothing(std::string_view row) {
  for (std::size_t pos = 0; pos < row.size(); ++pos) {
    if (row[pos] == ' ') continue;
    if (row[pos] != '\x1b') return false;
    pos = row.find('G', pos);  // our own column move, "\x1b[<n>G"
    if (pos == std::string_view::npos) return false;
  }
  return true;
}

void TerminalBase::show(const std::vector<std::string>& rows, bool last_open) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    show_row(rows[i], !last_open || i + 1 < rows.size());
  }
}

void TerminalBase::show_row(std::string_view bytes, bool ended) {
  // An ended row that would take the window's last row pushes the page's first
  // row out of sight with its line end: the player reads the page first. A row
  // already begun on the screen cannot make room for that.
  const int height = size_.ws_row;
  if (ended && cursor_row_.empty() && mode_ == RowMode::laid_out && height > 0 &&
      page_rows_ + 1 >= height) {
    wait_at_foot();
  }
  cursor_row_.append(bytes);
  emit(bytes);
  if (!ended) return;
  emit("\n");
  // Empty rows that open a page lose nothing when they scroll away.
  if (page_rows_ != 0 || !shows_nothing(cursor_row_)) ++page_rows_;
  cursor_row_.clear();
}

void TerminalBase::wait_at_foot() {
  // Short of the last column, so that the cursor stays on the row.
  cursor_row_ = utf8::truncated(tr(language(), more_prompt()),
                                static_cast<std::size_t>(std::max(width() - 1, 1)));
  emit(cursor_row_);
  write_out();
  wait_for_more();
  cursor_row_.clear();
  page_rows_ = 0;
}

void TerminalBase::pause(int units) {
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
  // Ctrl-C cuts the wait short: the game ends at once.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    if (keeper.interrupted) throw EndOfInput{};
  }
  if (keeper.interrupted) throw EndOfInput{};
}

// The edition's own lines keep within 79 columns, and within the window.
std::size_t line_width() {
  const int columns = window().ws_col;
  return static_cast<std::size_t>(columns > 0 && columns < kGameColumns ? columns
                                                                        : kGameColumns - 1);
}

// A line of the edition's may name a folder from the environment: nothing in it
// may move the cursor or reprogram the terminal.
void TerminalBase::say(std::string_view text) {
  write(wrapped(utf8::displayable(text), line_width()));
  flush();
}

void TerminalBase::say_and_wait(std::string_view text) {
  const std::size_t width = line_width();
  write(wrapped(utf8::displayable(text), width) + "\n" +
        wrapped(tr(language(), key_hint()), width));
  if (!read_key()) throw EndOfInput{};
  write("\n\n");
}

// The notice names what is short of the game's 80 x 25: the width, the height or both.
void TerminalBase::warn_if_small() {
  const winsize size = window();
  const int columns = size.ws_col;
  const int rows = size.ws_row;
  if (columns == 0 || rows == 0 || (columns >= kGameColumns && rows >= kGameRows)) return;
  const bool narrow = columns < kGameColumns;
  const bool short_window = rows < kGameRows;
  const std::string warning = fill(
      narrow && !short_window ? tr(language(),
                                   "La finestra è di %s × %s, ma il gioco è pensato per %s × %s: "
                                   "allargala, se puoi.")
                              : tr(language(),
                                   "La finestra è di %s × %s, ma il gioco è pensato per %s × %s: "
                                   "ingrandiscila, se puoi."),
      {std::to_string(columns), std::to_string(rows), std::to_string(kGameColumns),
       std::to_string(kGameRows)});
  say_and_wait(warning);
}

// --- A terminal that takes no escape sequences ---------------------------------------

// The terminal keeps its own settings: it echoes and edits the line, and hands it
// over when Enter ends it.
class DumbTerminal : public TerminalBase {
 public:
  explicit DumbTerminal(FileStore& files) : TerminalBase(files, false) { listen_for_interrupt(); }
  ~DumbTerminal() override {
    flush_at_end();
    release_terminal();
  }
  DumbTerminal(const DumbTerminal&) = delete;
  DumbTerminal& operator=(const DumbTerminal&) = delete;

  std::optional<std::string> read_line(std::size_t max_chars) override;
  std::optional<std::string> read_key() override;
  std::optional<std::string> poll_key() override;

 protected:
  const char* key_hint() const override { return N_("(premi Invio per continuare)"); }
  const char* more_prompt() const override { return N_("- Premi Invio per continuare -"); }
  // The line typed ends the prompt's row, which stays on the screen.
  void wait_for_more() override {
    bool ended = false;
    if (!next_line(1, ended)) throw EndOfInput{};
    if (!ended) emit("\n");
  }

 private:
  int next_byte();
  bool line_waiting();
  // The next line typed, cut to `max_chars` characters; `ended` tells whether
  // Enter ended it (the echo then ended the screen line too).
  std::optional<std::string> next_line(std::size_t max_chars, bool& ended);
  std::optional<std::string> next_line_as_key();

  unsigned char in_buf_[256] = {};
  std::size_t in_len_ = 0;
  std::size_t in_pos_ = 0;
  bool at_end_ = false;
};

int DumbTerminal::next_byte() {
  if (keeper.interrupted) at_end_ = true;
  if (in_pos_ < in_len_ && !at_end_) return in_buf_[in_pos_++];
  while (!at_end_) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {keeper.wake_read, POLLIN, 0}};
    poll(fds, 2, -1);
    if (keeper.interrupted) {
      at_end_ = true;
      break;
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
    const ssize_t got = ::read(STDIN_FILENO, in_buf_, sizeof in_buf_);
    if (got > 0) {
      in_len_ = static_cast<std::size_t>(got);
      in_pos_ = 1;
      return in_buf_[0];
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) {
      pollfd in{STDIN_FILENO, POLLIN, 0};
      poll(&in, 1, -1);
      continue;
    }
    at_end_ = true;  // Ctrl-D on an empty line, or the terminal is gone
  }
  return -1;
}

// The line discipline makes a line readable only once Enter ends it.
bool DumbTerminal::line_waiting() {
  if (in_pos_ < in_len_) return true;
  if (at_end_) return false;
  pollfd in{STDIN_FILENO, POLLIN, 0};
  return poll(&in, 1, 0) > 0 && (in.revents & POLLIN) != 0;
}

std::optional<std::string> DumbTerminal::next_line(std::size_t max_chars, bool& ended) {
  std::string raw;
  // Only what can hold the first max_chars characters is kept, however long the line.
  const std::size_t max_bytes = max_chars * 4 + 1;
  ended = false;
  int b = next_byte();
  if (b < 0) return std::nullopt;
  for (; b >= 0; b = next_byte()) {
    if (b == '\n') {
      ended = true;
      break;
    }
    if (raw.size() < max_bytes) raw += static_cast<char>(b);
  }
  if (!raw.empty() && raw.back() == '\r' && raw.size() < max_bytes) raw.pop_back();
  return utf8::truncated(utf8::repaired(raw), max_chars);
}

std::optional<std::string> DumbTerminal::read_line(std::size_t max_chars) {
  flush();
  bool ended = false;
  auto line = next_line(max_chars, ended);
  if (line && !ended) write("\n");
  page_read();
  return line;
}

// The terminal hands over nothing before Enter, so a wait for the space bar
// would take Space and then Enter: any line goes on instead, an empty one too,
// as the space bar.
std::optional<std::string> DumbTerminal::next_line_as_key() {
  bool ended = false;
  if (!next_line(1, ended)) return std::nullopt;
  page_read();
  return " ";
}

std::optional<std::string> DumbTerminal::read_key() {
  flush();
  return next_line_as_key();
}

std::optional<std::string> DumbTerminal::poll_key() {
  flush();
  if (!line_waiting()) return std::nullopt;
  return next_line_as_key();
}

// --- The terminal in raw mode ----------------------------------------------------

// An Esc that no other byte follows within this time is the Esc key itself.
constexpr int kEscapeWaitMs = 100;
// A row wider than any window, to measure text as if it never wrapped.
constexpr int kEndlessRow = 1 << 20;

// The console is also the line editor's key source and screen.
class RawTerminal : public TerminalBase, private KeyBytes, private EditorScreen {
 public:
  // Every character the terminal can show may be typed.
  explicit RawTerminal(FileStore& files) : TerminalBase(files, true), editor_(*this, cell_width) {}
  ~RawTerminal() override {
    flush_at_end();
    release_terminal();
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  std::optional<std::string> read_line(std::size_t max_chars) override;
  std::optional<std::string> read_key() override;
  std::optional<std::string> poll_key() override;

 protected:
  const char* key_hint() const override { return N_("(premi un tasto per continuare)"); }
  const char* more_prompt() const override { return N_("- Premi un tasto per continuare -"); }
  void wait_for_more() override;

 private:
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
  void fit_to_window();
  void draw_row_again(int rows_up);

  unsigned char in_buf_[256] = {};
  std::size_t in_len_ = 0;
  std::size_t in_pos_ = 0;

  LineEditor editor_;
};

// --- Input ----------------------------------------------------------------------

// The next byte typed, waiting at most `timeout_ms` (forever when negative); -1
// when none came in time, or the keyboard is gone.
int RawTerminal::byte_within(int timeout_ms) {
  if (keeper.interrupted) return -1;
  if (in_pos_ < in_len_) return in_buf_[in_pos_++];
  while (true) {
    pollfd fds[2] = {{keeper.fd, POLLIN, 0}, {keeper.wake_read, POLLIN, 0}};
    const int ready = poll(fds, 2, timeout_ms);
    const int poll_error = errno;
    if (keeper.resumed || keeper.resized) {
      char drain[16];
      while (::read(keeper.wake_read, drain, sizeof drain) > 0) {
      }
      if (keeper.resumed) {
        keeper.resumed = 0;
        keeper.resized = 0;  // the redraw after a stop takes the new width too
        redraw_after_stop();
      } else {
        keeper.resized = 0;
        fit_to_window();
      }
      flush();
    }
    if (keeper.interrupted) return -1;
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

std::optional<std::string> RawTerminal::read_key() {
  flush();
  const Key key = next_key(*this);
  if (key.kind == Key::Kind::end_of_file) return std::nullopt;
  page_read();
  return key_text(key);
}

std::optional<std::string> RawTerminal::poll_key() {
  flush();
  if (byte_within(0) < 0) return std::nullopt;  // nothing typed, or the keyboard is gone
  unread_byte();
  return key_text(next_key(*this));  // only a wait for a key ends at Ctrl-D
}

// Any key lets a page go on; Ctrl-D and a keyboard that is gone end the game
// as they would at the game's own waits.
void RawTerminal::wait_for_more() {
  const Key key = next_key(*this);
  if (key.kind == Key::Kind::end_of_file || key.kind == Key::Kind::closed) throw EndOfInput{};
  emit("\r\x1b[K");  // the prompt goes, and the page goes on on its row
}

// --- The line editor --------------------------------------------------------------

int RawTerminal::terminal_width() {
  const int columns = window().ws_col;
  return columns >= 2 ? columns : kGameColumns;
}

// The column where the text written since the last line end leaves the cursor.
int RawTerminal::row_start_column(int width) const {
  Cursor at;
  const std::string_view text = cursor_row();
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
void RawTerminal::redraw_after_stop() {
  draw_row_again(0);
}

// After a resize the terminal has laid the row and the typed line out again at the
// new width (as terminals that reflow do): go back to where the row begins, clear
// everything below and draw them again, so that the editor's idea of the screen is
// the screen's.
void RawTerminal::fit_to_window() {
  if (!editor_.editing()) return;
  const int width = terminal_width();
  const int cells = row_start_column(kEndlessRow) + editor_.typed_cells();
  // A row filled to its last cell keeps the cursor on it until the next character.
  draw_row_again(cells > 0 ? (cells - 1) / width : 0);
}

// Goes `rows_up` rows up to where the row begins, clears everything below, and
// draws the row and the typed line at the window's width.
void RawTerminal::draw_row_again(int rows_up) {
  const int width = terminal_width();
  if (rows_up > 0) emit("\x1b[" + std::to_string(rows_up) + "A");
  emit("\r\x1b[J");
  emit(cursor_row());
  editor_.redraw(width, row_start_column(width));
}

std::optional<std::string> RawTerminal::read_line(std::size_t max_chars) {
  flush();
  keeper.resized = 0;  // the width is taken now
  const int width = terminal_width();
  std::optional<std::string> line =
      editor_.read_line(*this, max_chars, width, row_start_column(width));
  if (line) {
    write("\n");
    page_read();
    flush();
  }
  return line;
}

}  // namespace

std::unique_ptr<TerminalConsole> make_terminal_console(FileStore& files) {
  std::unique_ptr<TerminalBase> console;
  if (takes_no_escapes()) {
    console = std::make_unique<DumbTerminal>(files);
  } else {
    termios found{};
    if (keeper.active || tcgetattr(STDIN_FILENO, &found) != 0) return nullptr;
    if (!take_terminal(found)) {
      release_terminal();
      return nullptr;
    }
    console = std::make_unique<RawTerminal>(files);
  }
  console->set_language(files.language());
  try {
    console->warn_if_small();
  } catch (const EndOfOutput&) {
  } catch (const EndOfInput&) {
  }  // the game's first write or read meets the same failure and ends there
  return console;
}

}  // namespace cunicolaria
