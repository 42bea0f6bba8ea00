/*
 * Decodes raw terminal bytes into keys and edits one line with them, tracking the cursor by
 * calculation instead of asking the terminal where it is. read_line repeats one cycle: show what
 * was drawn, wait in next_key, then apply the key through append, truncate or replace_line. Those
 * methods change line_ and the screen together, so line_, start_, cursor_ and width_ must keep
 * describing what is displayed. One wrong cell count would misplace later moves. History outlives
 * a read, while the draft and the place in the history belong to one read_line call.
 */
#include "console/line_editor.h"

#include <algorithm>

#include "console/utf8.h"

namespace cunicolaria {

// --- Keys -----------------------------------------------------------------------

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool in(char32_t c, char32_t low, char32_t high) {
  return c >= low && c <= high;
}

bool is_control(char32_t c) {
  return c < 0x20 || in(c, 0x7F, 0x9F);
}

// One UTF-8 character whose first byte is `lead`.
char32_t utf8_character(KeyBytes& bytes, unsigned char lead) {
  const std::size_t length = utf8::sequence_length(lead);
  if (length == 1) return lead < 0x80 ? char32_t{lead} : kReplacement;
  // Keeps the payload bits of the lead byte: five for a length of 2, four for 3, three for 4. For
  // E2 82 AC, c starts at 0x2, becomes 0x82, then 0x20AC.
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const int b = bytes.next_byte_of_same_press();
    if (b < 0) return kReplacement;
    // The second byte's range also refuses overlong forms, surrogates and values
    // past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (i == 1 && lead == 0xE0) low = 0xA0;
    if (i == 1 && lead == 0xED) high = 0x9F;
    if (i == 1 && lead == 0xF0) low = 0x90;
    if (i == 1 && lead == 0xF4) high = 0x8F;
    if (b < low || b > high) {
      // The bytes before the offending one are spent on a single U+FFFD: E2 82 41 gives U+FFFD,
      // then 'A' as the next key.
      bytes.unread_byte();
      return kReplacement;
    }
    c = (c << 6) | (static_cast<unsigned char>(b) & 0x3F);
  }
  return c;
}

// What follows an Esc: an arrow, another key's sequence (ignored), or nothing,
// which makes it the Esc key.
Key escape_sequence(KeyBytes& bytes) {
  const Key escape{Key::Kind::erase_line, 0x1B};
  const Key ignored{Key::Kind::other, 0x1B};
  const int introducer = bytes.next_byte_of_same_press();
  if (introducer < 0) return escape;
  if (introducer != '[' && introducer != 'O') {
    bytes.unread_byte();
    return escape;
  }
  int final_byte = -1;
  // Parameters and intermediates, then one final byte; bounded however long.
  for (int count = 0; count < 32; ++count) {
    const int b = bytes.next_byte_of_same_press();
    if (b < 0) return ignored;
    // Parameters are skipped without being kept, so Esc [1;5A ends in 'A' and counts as a plain up
    // arrow. After 'O' they are not accepted, and the first byte must be the final one.
    if (introducer == '[' && b >= 0x20 && b <= 0x3F) continue;
    if (b >= 0x40 && b <= 0x7E) final_byte = b;
    // A byte that cannot belong to the sequence is a key of its own: Esc [ followed by Ctrl-U
    // gives an ignored key, then the line is erased.
    if (final_byte < 0) bytes.unread_byte();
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

}  // namespace

Key next_key(KeyBytes& bytes) {
  const int b = bytes.next_byte();
  if (b < 0) return {Key::Kind::closed, 0};
  switch (b) {
    case 0x1B:
      return escape_sequence(bytes);
    case '\r':
    case '\n':
      return {Key::Kind::enter, static_cast<char32_t>(b)};
    case 0x7F:
    case 0x08:
      return {Key::Kind::erase, static_cast<char32_t>(b)};
    case 0x15:
      return {Key::Kind::erase_line, 0x15};  // Ctrl-U
    case 0x17:
      return {Key::Kind::erase_word, 0x17};  // Ctrl-W
    case 0x04:
      return {Key::Kind::end_of_file, 0x04};
    default:
      break;
  }
  const char32_t c = utf8_character(bytes, static_cast<unsigned char>(b));
  // Control characters can also arrive as two UTF-8 bytes, past the switch above: C2 85 decodes to
  // U+0085 and must not become a typed character.
  return {is_control(c) ? Key::Kind::other : Key::Kind::character, c};
}

std::optional<std::string> key_text(const Key& key) {
  if (key.kind == Key::Kind::closed) return std::nullopt;
  if (key.kind == Key::Kind::enter) return "\n";
  std::string text;
  utf8::append(text, key.c);
  return text;
}

// --- Characters on the screen -----------------------------------------------------

int cell_width(char32_t c) {
  if (is_control(c) || in(c, 0x200B, 0x200F) || in(c, 0x2028, 0x202E) || in(c, 0x2060, 0x206F) ||
      c == 0xFEFF || in(c, 0xFFF9, 0xFFFB)) {
    return kRefused;
  }
  // Spares common Latin text the range tests below. It must come after the refusals, or control
  // characters would be given a cell.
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

int cells_of(char32_t c) {
  return std::max(cell_width(c), 0);
}

int cells_of(std::string_view text) {
  int cells = 0;
  for (std::size_t pos = 0; pos < text.size();) cells += cells_of(utf8::decode(text, pos));
  return cells;
}

std::string blanks(int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

// A character is never split between rows. With a width of 80, one cell at column 79 leaves col at
// 80, still on the same row, but two cells go to the next row and leave col at 2. Marks without
// cells return early, so they stay on a full row with their base.
void advance(Cursor& at, int cells, int width) {
  if (cells <= 0) return;
  if (at.col + cells > width) {
    ++at.row;
    at.col = 0;
  }
  at.col += cells;
}

// --- The editor -----------------------------------------------------------------

Cursor LineEditor::cursor_after(std::size_t count) const {
  // Replays every character from the start, because dividing the total cells by the width would
  // miss the cell left blank when a wide character wraps early.
  Cursor at = start_;
  for (std::size_t i = 0; i < count; ++i) advance(at, cells_(line_[i]), width_);
  return at;
}

// Moves to a place on the line already drawn.
void LineEditor::move_cursor_to(Cursor target) {
  // Going down uses '\n' because it scrolls at the bottom of the screen, where a cursor-down
  // sequence would stop. The column is set absolutely and counted from 1 by the terminal. The
  // target's col must be below width_, since no sequence reaches the state of a full row.
  std::string move;
  for (int row = cursor_.row; row < target.row; ++row) move += '\n';
  if (cursor_.row > target.row) move += "\x1b[" + std::to_string(cursor_.row - target.row) + "A";
  move += "\x1b[" + std::to_string(target.col + 1) + "G";
  screen_.put(move);
  cursor_ = target;
}

// The screen's cursor must already stand where character `from` goes: cursor_ is advanced from its
// present value, not computed again.
void LineEditor::draw(std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) {
    utf8::append(text, line_[i]);
    advance(cursor_, cells_(line_[i]), width_);
  }
  screen_.put(text);
}

void LineEditor::append(char32_t c) {
  if (line_.size() >= max_chars_) return;  // ignored until the line is shortened
  line_.push_back(c);
  draw(line_.size() - 1, line_.size());
}

// Shortens the line to `count` characters and erases the rest from the screen,
// on every row it ran onto.
void LineEditor::truncate(std::size_t count) {
  if (count >= line_.size()) return;
  const Cursor end = cursor_after(count);
  // The simple case: the new end is a cell the cursor can be moved to, and the first character
  // removed has cells of its own, so nothing that stays has to change.
  if (end.col < width_ && cells_(line_[count]) > 0) {
    move_cursor_to(end);
    screen_.put("\x1b[J");
    line_.resize(count);
    return;
  }
  // The line now ends at a row's last cell (which only writing into it reaches),
  // or a combining mark leaves its base: draw the last visible character again.
  std::size_t base = count;
  while (base > 0 && cells_(line_[base - 1]) == 0) --base;
  // With a width of 80 and "abc" starting at column 78, deleting 'c' leaves the end at column 80.
  // So base becomes 1, the cursor goes to column 79, and 'b' is written again to leave the row
  // full.
  if (base > 0) {
    --base;
    Cursor at = cursor_after(base);
    // cursor_after gives the place before the base character, which may itself have wrapped: a
    // wide one at column 79 of 80 was drawn at column 0 of the next row.
    if (at.col + cells_(line_[base]) > width_) at = {at.row + 1, 0};
    move_cursor_to(at);
  } else {
    // No visible character is left and the row was full before the line began. The start moves to
    // the next row, so later calculations agree with where the cursor now is.
    if (start_.col == width_) start_ = {start_.row + 1, 0};
    move_cursor_to(start_);
  }
  screen_.put("\x1b[J");
  line_.resize(count);
  draw(base, count);
}

// Shows `chars` in place of the line, drawing again only from where they differ.
void LineEditor::replace_line(const Chars& chars) {
  const auto same = std::mismatch(line_.begin(), line_.end(), chars.begin(), chars.end());
  const auto kept = static_cast<std::size_t>(same.first - line_.begin());
  truncate(kept);
  // append applies max_chars_ too, so a recalled line longer than this read allows is cut.
  for (std::size_t i = kept; i < chars.size(); ++i) append(chars[i]);
}

int LineEditor::typed_cells() const {
  int cells = 0;
  for (const char32_t c : line_) cells += std::max(cells_(c), 0);
  return cells;
}

// Nothing is erased and show() is not called here; read_line calls it before its next wait for a
// key.
void LineEditor::redraw(int width, int start_column) {
  if (!editing_) return;
  width_ = width;
  start_ = {0, start_column};
  cursor_ = start_;
  draw(0, line_.size());
}

std::optional<std::string> LineEditor::read_line(KeyBytes& keys, std::size_t max_chars, int width,
                                                 int start_column) {
  width_ = width;
  start_ = {0, start_column};
  cursor_ = start_;
  line_.clear();
  max_chars_ = max_chars;
  editing_ = true;
  Chars draft;                          // the new line, while the history is shown
  std::size_t shown = history_.size();  // history_.size(): the new line
  // Clears editing_ on every way out, exceptions included, so that a later redraw does nothing.
  struct Done {
    bool& editing;
    ~Done() { editing = false; }
  } done{editing_};

  while (true) {
    screen_.show();
    const Key key = next_key(keys);
    switch (key.kind) {
      case Key::Kind::character:
        // Refused characters must stay out of line_, where the drawing code expects widths of zero
        // or more.
        if (cells_(key.c) != kRefused) append(key.c);
        break;
      case Key::Kind::erase:
        if (!line_.empty()) truncate(line_.size() - 1);
        break;
      case Key::Kind::erase_word: {
        // Trailing blanks go first, then the word: "prendi la chiave " becomes "prendi la ".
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
        // The draft is saved only on leaving the new line. Changes made to a recalled line are
        // dropped by the next Up or Down, and the history entry stays as it was.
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
        // Empty lines and immediate repeats are not stored, so each Up shows something different
        // from the line before it.
        if (!line_.empty() && (history_.empty() || history_.back() != line_)) {
          history_.push_back(line_);
          if (history_.size() > kHistoryLines) history_.erase(history_.begin());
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

}  // namespace cunicolaria
