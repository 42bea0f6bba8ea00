// The terminal's game in progress, kept between runs in a file of its own in the
// player's state folder ($XDG_STATE_HOME/cunicolaria, or ~/.local/state/cunicolaria
// where that is not set), so that a closed window or a lost connection loses
// nothing. It is written as safely as a saved game: whole or not at all, the
// earlier one intact. One game at a time holds the folder: a second one started
// meanwhile keeps nothing and never touches the first one's file.
//
// The folder must be the player's alone (console/own_folder.h): one that another
// user owns or may write in, or that is reached through another user's link, is
// not used, and neither is one whose kept file or lock is anything but a regular
// file of the player's. Everything is done inside the folder held open, so that
// nothing outside it is ever made, renamed or removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/own_folder.h"
#include "console/save_target.h"
#include "data/messages.h"

namespace cunicolaria {

class KeptGameFile {
 public:
  // The state folder as the environment names it; empty when it names none.
  static std::string state_folder();

  // Opens `folder` (making it, for the player alone, when it is missing) and
  // takes its lock. When that fails, notice() says so and nothing is kept. The
  // notice and the reasons are in `language`.
  explicit KeptGameFile(std::string folder, Language language = kItalian);

  // Whether an earlier run left a game in `folder`, looked at without making,
  // locking or changing anything there.
  static bool game_waiting_in(const std::string& folder);

  // The language of the reasons from now on (the player's, which LINGUA changes).
  void set_language(Language language) { language_ = language; }

  // Whether this game keeps its game in progress here.
  bool keeping() const { return lock_.get() >= 0; }
  // One line for the player when the folder cannot be used; empty otherwise.
  const std::string& notice() const { return notice_; }

  // What an earlier run kept: its bytes, or why they are of no use (`problem`,
  // a short phrase, such as an empty file).
  struct Kept {
    std::string bytes;
    std::string problem;
  };
  // The game kept by an earlier run, when there is one.
  std::optional<Kept> read();
  // Replaces the kept game with `bytes`, or leaves the earlier one untouched.
  // Returns an empty text on success, otherwise why not (a short phrase).
  std::string write(std::string_view bytes);
  // No game in progress any more.
  void forget();
  // Renames the kept file out of the way, beside it and never over another
  // file; false when it could not be.
  bool set_aside();
  // Whether a kept game is there to be offered next time.
  bool holds_a_game() const;
  // Nothing more is kept by this game, and the folder is left to the next one.
  void stop_keeping() {
    lock_ = Descriptor();
    folder_fd_ = Descriptor();
  }

  // The kept file's name, and the first name a file set aside takes.
  static constexpr const char* kFileName = "partita";
  static constexpr const char* kSetAsideName = "partita.danneggiata";

 private:
  // Says why nothing is kept in the folder, in the one line the player sees.
  void refuse(const std::string& reason);

  std::string folder_;
  Descriptor folder_fd_;  // the folder, held from the first look on
  Descriptor lock_;
  std::string notice_;
  Language language_;
};

}  // namespace cunicolaria
