// A folder that the game keeps things in between runs (the terminal's game in
// progress, an autosave), which must be the player's alone: no other user may
// choose what the game reads from it or make the game write, rename or remove
// anything anywhere else. It is found one name at a time through open folders,
// never by a path string, and held open by descriptor; everything done in it
// afterwards is done relative to that descriptor, so nothing renamed or swapped
// meanwhile, on the way to it or in its place, can send the game elsewhere.
#pragma once

#include <sys/stat.h>

#include <string>

#include "console/save_target.h"
#include "data/messages.h"

namespace cunicolaria {

struct OwnFolder {
  enum class Refusal {
    none,            // the folder is held and is the player's alone
    foreign_owner,   // it belongs to another user
    open_to_others,  // its group or everyone may write in it
    foreign_link,    // on the way, a link of another user in a shared folder
    failed,          // it cannot be reached or made (error says why)
  };
  Refusal refusal = Refusal::failed;
  int error = 0;
  // Why the folder is not used, a phrase that completes "... in <folder>: "
  // (naming the other user, the link found, or the "chmod 700" that mends it).
  std::string reason;
  Descriptor folder;  // with Refusal::none: the folder, open with O_PATH

  bool usable() const { return refusal == Refusal::none; }
};

// Walks `path` from the root (or, when relative, from the current folder): each
// name is opened as the entry it is, with O_PATH | O_NOFOLLOW, and a link is
// followed only where SALVA follows one (console/save_target.h). With
// `make_missing`, each missing folder on the way is made, for the player alone
// (0700). The last folder must belong to the player (root included: a folder of
// another user is refused to root too) and be writable by no group and no other.
// The reasons are in `language`.
OwnFolder open_own_folder(const std::string& path, bool make_missing, Language language = kItalian);

// Empty when `name` in the held `folder` is missing or a regular file of the
// player's; otherwise why it cannot be used ("partita è un collegamento
// simbolico, non un file"). Nothing is opened or followed to find out.
std::string own_file_problem(int folder, const std::string& name, Language language = kItalian);

// The player's home folder: $HOME when it is an absolute path, else the one the
// user database gives; empty when neither does.
std::string home_folder();

// `path` as the player would write it, with ~ for the home folder.
std::string path_as_shown(const std::string& path);

// The name of the user `uid`, or its number where it has none.
std::string user_name(uid_t uid);

}  // namespace cunicolaria
