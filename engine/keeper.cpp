/*
 * Joins the three parts of a kept game into one text and splits it again, with the map and the
 * hints as tagged single lines after the history.
 */
#include "engine/keeper.h"

namespace cunicolaria {

namespace {

constexpr std::string_view kMapTag = "mappa ";
constexpr std::string_view kHintsTag = "suggerimenti ";

void add_line(std::string& text, std::string_view tag, std::string_view value) {
  if (value.empty()) return;
  text += tag;
  text += value;
  text += '\n';
}

// Takes the last line of `text` off into `value` when it begins with `tag`.
void take_last_line(std::string_view& text, std::string_view tag, std::string& value) {
  if (text.size() < 2 || text.back() != '\n') return;
  const std::size_t before = text.rfind('\n', text.size() - 2);
  const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
  const std::string_view line = text.substr(start, text.size() - 1 - start);
  // A line that is the tag alone is left in place, as add_line() never writes one for an empty
  // value.
  if (!line.starts_with(tag) || line.size() == tag.size()) return;
  value = line.substr(tag.size());
  text = text.substr(0, start);
}

}  // namespace

std::string kept_game_text(const KeptGame& game) {
  std::string text = game.history;
  add_line(text, kMapTag, game.map);
  add_line(text, kHintsTag, game.hints);
  return text;
}

KeptGame kept_game_from_text(std::string_view text) {
  KeptGame game;
  // The hints were written last, so they come off first; only then is the map's line the last one.
  take_last_line(text, kHintsTag, game.hints);
  take_last_line(text, kMapTag, game.map);
  game.history = text;
  return game;
}

}  // namespace cunicolaria
