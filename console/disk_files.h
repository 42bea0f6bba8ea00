// Files in the current folder, saved whole through a temporary file and a rename.
#pragma once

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
  // As save, for a file that only the game ever makes (the terminal's kept game):
  // a link at its last name is replaced by the file, never followed, whoever
  // made it and whatever it leads to.
  std::string save_replacing_a_link(const std::string& name, std::string_view bytes);

  enum class Doing { loading, saving };
  // Why an operation on the file `name` failed with `error` (an errno value), as
  // a phrase that completes "Non posso riprendere/salvare la partita: ".
  static std::string reason_for(int error, Doing doing, const std::string& name);
  // Every reason that load and save can give for `name`, for checking their width.
  static std::vector<std::string> every_reason(const std::string& name);

  // How the temporary file that process `pid` of this host writes while saving
  // `name` begins; six characters that make it unique follow.
  static std::string temporary_prefix(const std::string& name, long pid);

 private:
  static std::string save_through(const std::string& name, std::string_view bytes,
                                  bool follow_last);
};

}  // namespace cunicolaria
