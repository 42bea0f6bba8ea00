// Files in the current folder, saved whole through a temporary file and a rename.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "console/console.h"

namespace cunicolaria {

class DiskFiles : public FileStore {
 public:
  // Reads at most this much of a file; nothing the game keeps is anywhere near it.
  static constexpr std::size_t kMaxRead = 1 << 20;

  Loaded load(const std::string& name) override;
  // Follows SITUAZ.SIT's links only where the kernel's protected-symlinks rule
  // would (console/save_target.h), and replaces only a regular file. Keeps the
  // earlier file's permissions, setgid bit included (and its group, where the
  // process may); writes another user's file in place, so that it stays theirs;
  // refuses a file whose write permission is off for us, root included.
  std::string save(const std::string& name, std::string_view bytes) override;
  // For a folder held open by the caller (console/own_folder.h), whose every
  // file is the game's own: reads `entry`, never through a link, only when it is
  // a regular file; `name` is how the reasons call it.
  static Loaded load_at(int folder, const std::string& entry, const std::string& name,
                        Language language = kItalian);
  // Replaces `entry` in `folder` through a temporary file beside it and a rename:
  // whatever stands there (a link, a FIFO) is replaced, never followed or opened.
  // A new file is made with `mode`; a regular file replaced keeps its own.
  static std::string replace_at(int folder, const std::string& entry, std::string_view bytes,
                                const std::string& name, mode_t mode, Language language = kItalian);

  enum class Doing { loading, saving };
  // Why an operation on the file `name` failed with `error` (an errno value), as
  // a phrase that completes "Non posso riprendere/salvare la partita: ".
  // The reasons, here and below, are in `language`.
  static std::string reason_for(int error, Doing doing, const std::string& name,
                                Language language = kItalian);
  // Every reason that load and save can give for `name`, for checking their width.
  static std::vector<std::string> every_reason(const std::string& name,
                                               Language language = kItalian);

  // How the temporary file that process `pid` of this host writes while saving
  // `name` begins; six characters that make it unique follow.
  static std::string temporary_prefix(const std::string& name, long pid);
};

}  // namespace cunicolaria
