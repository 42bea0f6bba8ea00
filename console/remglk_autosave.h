// The autosave of the IF tools' single-turn play: one file in a folder of the
// player's (--autodir, the current folder by default) that each run reads back
// and replaces. The folder must be the player's alone, as the terminal's kept
// game's (console/own_folder.h): held open, every file in it reached from that
// descriptor. A link, a FIFO or another user's file in the autosave's place is
// set aside, never followed, opened or deleted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/save_target.h"
#include "data/messages.h"

namespace cunicolaria {

class AutosaveFile {
 public:
  static constexpr const char* kFileName = "cunicolaria-autosave.json";
  static constexpr const char* kSetAsideName = "cunicolaria-autosave.danneggiata";
  static constexpr const char* kLockName = "cunicolaria-autosave.lock";

  // Opens `folder` and takes its lock; when the folder is not the player's alone
  // or the lock is held, notice() says so and nothing is kept.
  AutosaveFile(const std::string& folder, Language language);

  bool keeping() const { return lock_.get() >= 0; }
  const std::string& notice() const { return notice_; }

  struct Read {
    enum class Status { ok, missing, refused } status = Status::missing;
    std::string bytes;
    std::string reason;  // for refused: a short phrase
  };
  // The autosave, or why it cannot be used (a file of the wrong kind is refused
  // without being opened for reading).
  Read read();
  // Replaces the autosave with `bytes`, whole or not at all; empty on success,
  // otherwise why not.
  std::string write(std::string_view bytes);
  // Moves the autosave out of the way, under a name of its own beside it.
  bool set_aside();
  // The game is over: the autosave goes, when it is the game's own file.
  void forget();

 private:
  Descriptor folder_;
  Descriptor lock_;
  std::string notice_;
  Language language_;
};

}  // namespace cunicolaria
