#include "console/kept_game.h"

#include <fcntl.h>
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

// Renames `from` to `to` in `folder` unless `to` exists already.
bool rename_without_replacing(int folder, const char* from, const std::string& to) {
  if (::renameat2(folder, from, folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replacing rename: a new link cannot replace either.
  if (::linkat(folder, from, folder, to.c_str(), 0) != 0) return false;
  ::unlinkat(folder, from, 0);
  return true;
}

// The lock, opened only when it is the player's own regular file or missing;
// `problem` says why not otherwise.
Descriptor open_lock(int folder, std::string& problem, Language language) {
  problem = own_file_problem(folder, kLockName, language);
  if (!problem.empty()) return Descriptor();
  Descriptor lock(::openat(
      folder, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
  struct stat info {};
  if (lock.get() < 0 || ::fstat(lock.get(), &info) != 0) {
    problem = errno == ELOOP
                  ? fill(tr(language, "%s è un collegamento simbolico, non un file"), {kLockName})
                  : DiskFiles::reason_for(errno, DiskFiles::Doing::saving, kLockName, language);
    return Descriptor();
  }
  // Judged again on what was opened, in case the name changed in between.
  if (!S_ISREG(info.st_mode)) {
    problem = fill(tr(language, "%s non è un file vero e proprio"), {kLockName});
  } else if (info.st_uid != ::geteuid()) {
    problem = fill(tr(language, "%s è dell'utente %s"), {kLockName, user_name(info.st_uid)});
  }
  return problem.empty() ? std::move(lock) : Descriptor();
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

bool KeptGameFile::game_waiting_in(const std::string& folder) {
  if (folder.empty()) return false;
  const OwnFolder own = open_own_folder(folder, false);
  struct stat info {};
  return own.usable() && ::fstatat(own.folder.get(), kFileName, &info, AT_SYMLINK_NOFOLLOW) == 0;
}

KeptGameFile::KeptGameFile(std::string folder, Language language)
    : folder_(std::move(folder)), language_(language) {
  if (folder_.empty()) {
    notice_ = tr(language_, "La partita non sarà conservata: non trovo la tua cartella personale.");
    return;
  }
  OwnFolder own = open_own_folder(folder_, true, language_);
  if (!own.usable()) {
    std::string reason = own.reason;
    // Neither another user's folder nor their link is the player's to mend.
    if (own.refusal == OwnFolder::Refusal::foreign_owner ||
        own.refusal == OwnFolder::Refusal::foreign_link) {
      reason += tr(language_, "; indica una cartella tua con XDG_STATE_HOME");
    }
    refuse(reason);
    return;
  }
  // The game only ever makes a regular file here: anything else in its place (a
  // link, a FIFO, another user's file) is never opened, followed or replaced.
  std::string problem = own_file_problem(own.folder.get(), kFileName, language_);
  if (!problem.empty()) {
    refuse(problem);
    return;
  }
  Descriptor lock = open_lock(own.folder.get(), problem, language_);
  if (lock.get() < 0) {
    refuse(problem);
    return;
  }
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      notice_ = tr(language_, "Un'altra partita è già in corso: questa non sarà conservata.");
    } else {
      refuse(DiskFiles::reason_for(errno, DiskFiles::Doing::saving, kLockName, language_));
    }
    return;
  }
  folder_fd_ = std::move(own.folder);
  lock_ = std::move(lock);
}

void KeptGameFile::refuse(const std::string& reason) {
  notice_ = fill(tr(language_, "La partita non sarà conservata in %s: %s."),
                 {path_as_shown(folder_), reason});
}

std::optional<KeptGameFile::Kept> KeptGameFile::read() {
  if (!keeping()) return std::nullopt;
  FileStore::Loaded loaded = DiskFiles::load_at(folder_fd_.get(), kFileName, kFileName, language_);
  Kept kept;
  switch (loaded.status) {
    case FileStore::LoadStatus::missing:
      return std::nullopt;
    case FileStore::LoadStatus::unreadable:
      kept.problem = loaded.reason;
      return kept;
    case FileStore::LoadStatus::ok:
      break;
  }
  if (loaded.bytes.empty()) kept.problem = tr(language_, "il file è vuoto");
  kept.bytes = std::move(loaded.bytes);
  return kept;
}

std::string KeptGameFile::write(std::string_view bytes) {
  if (!keeping()) return {};
  return DiskFiles::replace_at(folder_fd_.get(), kFileName, bytes, kFileName, 0600, language_);
}

void KeptGameFile::forget() {
  if (keeping()) ::unlinkat(folder_fd_.get(), kFileName, 0);
}

bool KeptGameFile::set_aside() {
  if (!keeping()) return false;
  for (int n = 1; n <= kMostSetAside; ++n) {
    std::string to = kSetAsideName;
    if (n > 1) to += "." + std::to_string(n);
    if (rename_without_replacing(folder_fd_.get(), kFileName, to)) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

bool KeptGameFile::holds_a_game() const {
  struct stat info {};
  return keeping() && ::fstatat(folder_fd_.get(), kFileName, &info, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace cunicolaria
