#include "console/window_rows.h"

#include <algorithm>

#include "console/line_editor.h"
#include "console/screen.h"
#include "console/utf8.h"

namespace cunicolaria {

namespace {

// Text that reads as prose: words with one blank between them.
bool reads_as_prose(std::string_view text) {
  return text.find(' ') != std::string_view::npos && text.find("  ") == std::string_view::npos &&
         text.front() != ' ' && text.back() != ' ';
}

}  // namespace

void WindowRows::text(std::string_view utf8) {
  if (utf8.empty()) return;
  reflow_.text(utf8);
  if (!items_.empty() && !items_.back().is_move) {
    items_.back().text.append(utf8);
  } else {
    items_.push_back(Item{false, 0, 0, std::string(utf8)});
  }
}

void WindowRows::move(int from, int to) {
  reflow_.move(from, to);
  if (to > from) items_.push_back(Item{true, from, to, {}});
}

void WindowRows::clear() {
  reflow_.clear();
  reflow_.take_all();
  items_.clear();
  open_column_ = -1;
}

void WindowRows::add_rows(std::vector<std::string>& rows, const std::vector<Paragraph>& paragraphs,
                          int width) {
  for (const Paragraph& paragraph : paragraphs) {
    for (std::string& row : cunicolaria::lay_out(paragraph, width)) rows.push_back(std::move(row));
  }
}

std::vector<std::string> WindowRows::end_row(int width) {
  std::vector<std::string> rows;
  if (open_column_ >= 0 || width >= Screen::kWidth) {
    // A row partly shown goes on as it began; a wide window shows each row as
    // it comes, exactly as the screen laid it out.
    add_rows(rows, reflow_.take_all(), width);
    for (std::string& row : lay_out(width)) rows.push_back(std::move(row));
    reflow_.end_row();
    reflow_.take_all();
  } else {
    reflow_.end_row();
    add_rows(rows, reflow_.take_complete(), width);
  }
  items_.clear();
  open_column_ = -1;
  return rows;
}

std::vector<std::string> WindowRows::show_open(int width) {
  std::vector<std::string> rows;
  add_rows(rows, reflow_.take_all(), width);
  if (items_.empty()) {
    rows.emplace_back();
    return rows;
  }
  for (std::string& row : lay_out(width)) rows.push_back(std::move(row));
  items_.clear();
  // The column after the open row, as the layout left it.
  open_column_ = last_column_;
  return rows;
}

std::vector<std::string> WindowRows::lay_out(int width) {
  const int start = std::max(open_column_, 0);
  if (width >= Screen::kWidth) return verbatim(start);

  // Once part of a row is shown, the rest of it goes on as prose.
  bool text_seen = false;
  bool moved_after_text = false;
  int indent = -1;   // where a move before any text puts the text
  std::string flat;  // the moves as blanks
  std::string text;  // the texts alone
  for (const Item& item : items_) {
    if (item.is_move) {
      moved_after_text = moved_after_text || text_seen;
      if (!text_seen) indent = item.to - 1;
      flat += blanks(item.to - item.from);
    } else {
      text_seen = true;
      flat += item.text;
      text += item.text;
    }
  }
  if (open_column_ >= 0 || (indent < 0 && !moved_after_text)) return prose(width, start, flat);
  if (moved_after_text) return cut(width, -1);
  if (!text.empty() && reads_as_prose(text)) return centred(width, indent, text);
  // A frame or a rule: where the indent puts it, or as far left as it fits.
  const int shifted = indent - (Screen::kWidth - width) / 2;
  return cut(width, std::clamp(shifted, 0, std::max(width - cells_of(text), 0)));
}

std::vector<std::string> WindowRows::verbatim(int start) {
  std::string row;
  int column = start;
  for (const Item& item : items_) {
    if (!item.is_move) {
      row += item.text;
      column += cells_of(item.text);
    } else if (escapes_ && item.from == 1) {
      row += "\x1b[" + std::to_string(item.to) + "G";
      column = item.to - 1;
    } else {
      row += blanks(item.to - item.from);
      column = item.to - 1;
    }
  }
  last_column_ = column;
  return {row};
}

std::vector<std::string> WindowRows::prose(int width, int start, std::string_view text) {
  WrappedRows laid = wrap(text, width, start);
  last_column_ = laid.end_column;
  return std::move(laid.rows);
}

// Each screen row of an indented prose row keeps the centre the indent gave it,
// moved left by half of what the window lacks.
std::vector<std::string> WindowRows::centred(int width, int indent, std::string_view text) {
  const int text_cells = cells_of(text);
  const int shift = (Screen::kWidth - width) / 2;
  WrappedRows laid = wrap(text, width, 0);
  for (std::string& row : laid.rows) {
    const int row_cells = cells_of(row);
    const int column = indent - shift + (text_cells - row_cells) / 2;
    const int placed = std::clamp(column, 0, std::max(width - row_cells, 0));
    row.insert(0, blanks(placed));
    last_column_ = placed + row_cells;
  }
  return std::move(laid.rows);
}

// One screen row, the row's columns kept and cut at the window's edge; a move
// before any text goes to `lead` instead when that is not negative.
std::vector<std::string> WindowRows::cut(int width, int lead) {
  std::string row;
  int column = 0;  // where the row's own layout has the cursor
  bool text_seen = false;
  for (const Item& item : items_) {
    if (item.is_move) {
      const int target = lead >= 0 && !text_seen ? lead : item.to - 1;
      if (target > column) {
        row += blanks(std::min(target, width) - std::min(column, width));
        column = target;
      }
      continue;
    }
    text_seen = true;
    for (std::size_t pos = 0; pos < item.text.size();) {
      const std::size_t from = pos;
      const int cells = cells_of(utf8::decode(item.text, pos));
      if (column + cells <= width) row.append(item.text, from, pos - from);
      column += cells;
    }
  }
  last_column_ = std::min(column, width);
  return {row};
}

}  // namespace cunicolaria
