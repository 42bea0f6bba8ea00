#include "console/reflow.h"

#include <algorithm>

#include "console/line_editor.h"
#include "console/screen.h"
#include "console/utf8.h"

namespace cunicolaria {

namespace {

std::string_view without_trailing_blanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

bool only_blanks(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// Words with one blank between them (a blank may end the row: the number format's).
bool laid_out_by_blanks(std::string_view text) {
  return text.front() == ' ' || without_trailing_blanks(text).find("  ") != std::string_view::npos;
}

bool has_lower_case(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = utf8::decode(text, pos);
    if ((c >= U'a' && c <= U'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7)) return true;
  }
  return false;
}

// Each piece of a broken centred row keeps the centre that the indent gave the
// row, moved left by half of what the screen lacks.
std::vector<std::string> centred(const Paragraph& p, int width) {
  const int text_cells = cells_of(p.text);
  const int shift = (Screen::kWidth - width) / 2;
  std::vector<std::string> rows = wrap(p.text, width).rows;
  for (std::string& row : rows) {
    const int row_cells = cells_of(row);
    const int column = p.indent - shift + (text_cells - row_cells) / 2;
    row.insert(0, blanks(std::clamp(column, 0, std::max(width - row_cells, 0))));
  }
  return rows;
}

// The first `width` columns of `text`.
std::string cut(std::string_view text, int width) {
  std::string row;
  int column = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t from = pos;
    column += cells_of(utf8::decode(text, pos));
    if (column > width) break;
    row.append(text.substr(from, pos - from));
  }
  return row;
}

}  // namespace

// The paragraph rule. The game writes its prose in rows of at most 80 columns
// that it breaks by hand, and lays some texts out row by row; read from its texts:
// - Prose fills its rows: every row of a paragraph but the last runs to at least
//   half the screen (the introduction's shortest runs to 55 columns). A shorter
//   row was ended on purpose (a score, "CRASH!", the help's "N - Nord", a speaker
//   named between two speeches): it ends its paragraph.
// - A row without a lower-case letter is a sign, an inscription, a board or a
//   figure, to be read as written ("QVI STVDENS INTRAT DOCTOR EXIBIT", "O X O").
// - A row that begins with a blank or holds two blanks in a row is laid out by
//   its blanks (the map's exits, the help's table).
// - The game keeps apart the room line and each thing listed after it ("Vedo",
//   the inventory's "- "): a list, one item a row.
// - An empty row, and a row laid out by column moves (the title, a table), are
//   paragraphs of their own.
// Every other row goes on in the paragraph of the row before it.
ParagraphKind kind_of(const WrittenRow& row) {
  if (only_blanks(row.text)) return ParagraphKind::blank;
  if (row.zoned) return ParagraphKind::laid_out;
  if (row.indent >= 0) {
    const std::string_view text = std::string_view(row.text).substr(
        std::min(static_cast<std::size_t>(row.indent), row.text.size()));
    const bool words = !text.empty() && !laid_out_by_blanks(text) && text.back() != ' ' &&
                       text.find(' ') != std::string_view::npos;
    return words ? ParagraphKind::centred : ParagraphKind::laid_out;
  }
  if (row.kept_apart || laid_out_by_blanks(row.text) || !has_lower_case(row.text)) {
    return ParagraphKind::line;
  }
  return ParagraphKind::prose;
}

bool continues_paragraph(const WrittenRow& before, const WrittenRow& row) {
  return kind_of(before) == ParagraphKind::prose && kind_of(row) == ParagraphKind::prose &&
         cells_of(without_trailing_blanks(before.text)) >= Screen::kWidth / 2;
}

WrappedRows wrap(std::string_view text, int width, int start) {
  WrappedRows out;
  std::string row;
  int column = start;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t word_start = text.find_first_not_of(' ', pos);
    if (word_start == std::string_view::npos) word_start = text.size();
    const int spaces = static_cast<int>(word_start - pos);
    std::size_t word_end = text.find(' ', word_start);
    if (word_end == std::string_view::npos) word_end = text.size();
    const std::string_view word = text.substr(word_start, word_end - word_start);
    pos = word_end;
    if (word.empty()) {
      const int kept = std::min(spaces, std::max(width - column, 0));
      row += blanks(kept);
      column += kept;
      break;
    }
    const int word_cells = cells_of(word);
    if (column + spaces + word_cells <= width) {
      row += blanks(spaces);
      row.append(word);
      column += spaces + word_cells;
      continue;
    }
    if (column > 0) {
      out.rows.push_back(std::move(row));
      row.clear();
      column = 0;
    }
    for (std::size_t at = 0; at < word.size();) {
      const std::size_t from = at;
      const int cells = cells_of(utf8::decode(word, at));
      if (column > 0 && column + cells > width) {
        out.rows.push_back(std::move(row));
        row.clear();
        column = 0;
      }
      row.append(word.substr(from, at - from));
      column += cells;
    }
  }
  out.rows.push_back(std::move(row));
  out.end_column = column;
  return out;
}

std::vector<std::string> lay_out(const Paragraph& p, int width) {
  if (width >= Screen::kWidth) return p.rows;
  switch (p.kind) {
    case ParagraphKind::blank:
      return std::vector<std::string>(std::max<std::size_t>(p.rows.size(), 1));
    case ParagraphKind::prose:
    case ParagraphKind::line:
      return wrap(p.text, width).rows;
    case ParagraphKind::centred:
      return centred(p, width);
    case ParagraphKind::laid_out:
      break;
  }
  if (p.indent < 0) return {cut(p.text, width)};
  // A frame or a rule: where the indent puts it, or as far left as it fits.
  const std::string_view body =
      std::string_view(p.text).substr(std::min(static_cast<std::size_t>(p.indent), p.text.size()));
  const int shifted = p.indent - (Screen::kWidth - width) / 2;
  const int column = std::clamp(shifted, 0, std::max(width - cells_of(body), 0));
  return {cut(blanks(column) + std::string(body), width)};
}

// --- Rows in, paragraphs out -----------------------------------------------------

void Reflow::text(std::string_view utf8) {
  if (utf8.empty()) return;
  row_.text.append(utf8);
}

void Reflow::move(int from, int to) {
  if (to <= from) return;
  // Before any text a move places the row (the title's centring); after text it
  // lays the row out in columns.
  if (only_blanks(row_.text)) {
    row_.indent = to - 1;
  } else {
    row_.zoned = true;
  }
  row_.text += blanks(to - from);
}

void Reflow::keep_apart() {
  row_.kept_apart = true;
}

Reflow::Ended Reflow::end_row() {
  WrittenRow row = std::move(row_);
  row_ = WrittenRow{};
  Ended ended{kind_of(row), false};
  if (growing_ && continues_paragraph(last_, row)) {
    growing_->rows.push_back(row.text);
    growing_->text = std::string(without_trailing_blanks(growing_->text)) + ' ' + row.text;
    last_ = std::move(row);
    ended.continued = true;
    return ended;
  }
  if (growing_) {
    complete_.push_back(std::move(*growing_));
    growing_.reset();
  }
  Paragraph p;
  p.kind = ended.kind;
  p.rows.push_back(row.text);
  p.indent = row.zoned ? -1 : row.indent;
  p.text = ended.kind == ParagraphKind::centred
               ? row.text.substr(std::min(static_cast<std::size_t>(row.indent), row.text.size()))
               : row.text;
  if (ended.kind == ParagraphKind::prose) {
    growing_ = std::move(p);
  } else {
    complete_.push_back(std::move(p));
  }
  last_ = std::move(row);
  return ended;
}

void Reflow::clear() {
  if (growing_) complete_.push_back(std::move(*growing_));
  growing_.reset();
  row_ = WrittenRow{};
  last_ = WrittenRow{};
}

std::vector<Paragraph> Reflow::take_complete() {
  std::vector<Paragraph> out = std::move(complete_);
  complete_.clear();
  return out;
}

std::vector<Paragraph> Reflow::take_all() {
  if (growing_) complete_.push_back(std::move(*growing_));
  growing_.reset();
  last_ = WrittenRow{};
  return take_complete();
}

}  // namespace cunicolaria
