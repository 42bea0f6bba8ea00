#include "console/kept_game.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "console/disk_files.h"

namespace cunicolaria {

namespace {

constexpr const char* kLockName = "partita.lock";
constexpr int kMostSetAside = 100;

std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

// The folder as the player would write it, ~ for the home folder.
std::string shown(const std::string& folder) {
  const std::string home = home_folder();
  if (home.size() > 1 && folder.compare(0, home.size(), home) == 0 &&
      (folder.size() == home.size() || folder[home.size()] == '/')) {
    return "~" + folder.substr(home.size());
  }
  return folder;
}

// Makes every missing folder on the way to `folder`, each for the player alone;
// returns why the last one that could not be made was not, 0 when none failed.
int make_folders(const std::string& folder) {
  int error = 0;
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    error = ::mkdir(part.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
    if (slash == std::string::npos) break;
  }
  return error;
}

// Renames `from` to `to` unless `to` exists already.
bool rename_without_replacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replacing rename: a new link cannot replace either.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// Why `folder` cannot hold the game, for the one line that says so.
std::string folder_notice(const std::string& folder, int error) {
  std::string reason;
  switch (error) {
    case ENOTDIR:
    case EEXIST:
      reason = "lungo il percorso c'è un file al posto di una cartella";
      break;
    case ENOENT:
      reason = "non riesco a creare la cartella";
      break;
    default:
      reason = DiskFiles::reason_for(error, DiskFiles::Doing::saving, kLockName);
  }
  // The lock is never opened through a link: one in its place is one link, not a
  // chain of them.
  struct stat info {};
  if (error == ELOOP && ::lstat((folder + "/" + kLockName).c_str(), &info) == 0 &&
      S_ISLNK(info.st_mode)) {
    reason = std::string(kLockName) + " è un collegamento simbolico, non un file";
  }
  return "La partita non sarà conservata in " + shown(folder) + ": " + reason + ".";
}

}  // namespace

std::string KeptGameFile::state_folder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // Relative paths are to be ignored, as the XDG rules say.
  if (state != nullptr && state[0] == '/') return std::string(state) + "/cunicolaria";
  const std::string home = home_folder();
  if (home.empty()) return {};
  return (home == "/" ? "" : home) + "/.local/state/cunicolaria";
}

KeptGameFile::KeptGameFile(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) {
    notice_ = "La partita non sarà conservata: non trovo la tua cartella personale.";
    return;
  }
  const int unmade = make_folders(folder_);
  Descriptor lock(
      ::open(path_of(kLockName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (lock.get() < 0) {
    // A folder missing on the way says more by why it could not be made.
    notice_ = folder_notice(folder_, errno == ENOENT && unmade != 0 ? unmade : errno);
    return;
  }
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    notice_ = errno == EWOULDBLOCK ? "Un'altra partita è già in corso: questa non sarà conservata."
                                   : folder_notice(folder_, errno);
    return;
  }
  lock_ = std::move(lock);
}

std::string KeptGameFile::path_of(std::string_view entry) const {
  return folder_ + "/" + std::string(entry);
}

// The game only ever makes a regular file here: anything else in its place (a
// link, a folder) is never followed, and is of no use to go on from.
std::optional<bool> KeptGameFile::regular_file_there() const {
  struct stat info {};
  if (::lstat(path_of(kFileName).c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return false;
  }
  return S_ISREG(info.st_mode);
}

std::optional<std::string> KeptGameFile::read() {
  if (!keeping()) return std::nullopt;
  const std::optional<bool> regular = regular_file_there();
  if (!regular) return std::nullopt;
  if (!*regular) return std::string();
  DiskFiles files;
  FileStore::Loaded loaded = files.load(path_of(kFileName));
  switch (loaded.status) {
    case FileStore::LoadStatus::missing:
      return std::nullopt;
    case FileStore::LoadStatus::unreadable:
      return std::string();  // there, but of no use: nothing in it can be taken
    case FileStore::LoadStatus::ok:
      break;
  }
  return std::move(loaded.bytes);
}

std::string KeptGameFile::write(std::string_view bytes) {
  if (!keeping()) return {};
  // What is not the game's own file is moved out of the way, not written through:
  // a link that cannot be set aside, or one put back meanwhile, is replaced.
  if (regular_file_there() == false) set_aside();
  DiskFiles files;
  return files.save_replacing_a_link(path_of(kFileName), bytes);
}

void KeptGameFile::forget() {
  if (keeping()) ::unlink(path_of(kFileName).c_str());
}

bool KeptGameFile::set_aside() {
  if (!keeping()) return false;
  const std::string from = path_of(kFileName);
  for (int n = 1; n <= kMostSetAside; ++n) {
    std::string to = path_of(kSetAsideName);
    if (n > 1) to += "." + std::to_string(n);
    if (rename_without_replacing(from, to)) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

bool KeptGameFile::holds_a_game() const {
  struct stat info {};
  return keeping() && ::lstat(path_of(kFileName).c_str(), &info) == 0;
}

}  // namespace cunicolaria
