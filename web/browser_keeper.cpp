#include "web/browser_keeper.h"

#include "web/page.h"

namespace cunicolaria {

// --- The game in progress ---------------------------------------------------------

// The page keeps its text with the game: all of it up to this point first.
void BrowserKeeper::keep(const History& history, int object_count) {
  console_.flush();
  page::keep_game(history_text(history, object_count));
}

void BrowserKeeper::forget() {
  console_.flush();
  page::keep_game("");
  going_on_ = false;
}

void BrowserKeeper::refused(std::string_view reason) {
  console_.flush();
  page::kept_game_refused(reason);
  going_on_ = false;
}

std::string BrowserKeeper::kept_map() {
  return page::kept_map();
}

void BrowserKeeper::keep_map(std::string_view knowledge) {
  page::keep_map(knowledge);
}

void BrowserKeeper::keep_hints(std::string_view hints) {
  page::keep_hints(hints);
}

std::string BrowserKeeper::kept_hints() {
  if (!going_on_) return {};
  going_on_ = false;  // asked once: from here on the edition holds them
  return page::kept_hints();
}

// --- Beside the game's text -------------------------------------------------------

void BrowserPage::reading_command(bool can_go_back) {
  page::offer_take_back(can_go_back ? 1 : 0);
}

void BrowserPage::reading_play_again() {
  page::offer_take_back(2);
}

void BrowserPage::saved_game_restored() {
  page::game_restored();
}

void BrowserPage::map_drawn(std::string_view drawing) {
  page::draw_map(drawing);
}

bool BrowserPage::map_emptied() {
  return page::map_emptied();
}

bool BrowserPage::asked_beside() {
  return page::line_asked_beside();
}

void BrowserPage::replied_beside(const std::vector<std::string>& lines) {
  std::string reply;
  for (const std::string& line : lines) {
    if (!reply.empty()) reply += '\n';
    reply += line;
  }
  page::reply_beside(reply);
}

}  // namespace cunicolaria
