/*
 * Keeps one autosave in a folder held open by descriptor, for one run at a time. The constructor
 * opens the folder and takes a lock in it, leaving either the held lock in lock_ or a phrase in
 * notice_. The other methods do nothing unless keeping() finds that lock; they reach the autosave
 * by its fixed name relative to folder_, and own_file_problem() looks at it before a read or a
 * deletion.
 */
#include "console/remglk_autosave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "console/disk_files.h"
#include "console/own_folder.h"

namespace cunicolaria {

namespace {

// How long a run waits for another run in the same folder to finish.
constexpr auto kLockPatience = std::chrono::seconds(5);
// The last name tried ends in .100; after it set_aside() gives up.
constexpr int kMostSetAside = 100;

// On false, errno still tells why: set_aside() goes on to the next name on EEXIST and stops on
// anything else.
bool rename_without_replacing(int folder, const char* from, const std::string& to) {
  if (::renameat2(folder, from, folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replacing rename: a new link cannot replace either.
  if (::linkat(folder, from, folder, to.c_str(), 0) != 0) return false;
  ::unlinkat(folder, from, 0);
  return true;
}

// The lock, opened only when it is missing or the player's own regular file.
Descriptor open_lock(int folder, std::string& problem, Language language) {
  problem = own_file_problem(folder, AutosaveFile::kLockName, language);
  if (!problem.empty()) return Descriptor();
  Descriptor lock(::openat(folder, AutosaveFile::kLockName,
                           O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                           0600));
  struct stat info {};
  if (lock.get() < 0 || ::fstat(lock.get(), &info) != 0) {
    problem =
        DiskFiles::reason_for(errno, DiskFiles::Doing::saving, AutosaveFile::kLockName, language);
    return Descriptor();
  }
  // own_file_problem() looked at the name; this looks at the file really opened, in case another
  // took the name in between.
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    problem = fill(tr(language, "%s non è un file tuo"), {AutosaveFile::kLockName});
    return Descriptor();
  }
  return lock;
}

}  // namespace

AutosaveFile::AutosaveFile(const std::string& folder, Language language) : language_(language) {
  const std::string shown = path_as_shown(folder);
  OwnFolder own = open_own_folder(folder, false, language);
  if (!own.usable()) {
    notice_ = fill(tr(language, "La partita non sarà conservata in %s: %s."), {shown, own.reason});
    return;
  }
  // The lock needs a descriptor that can be read; the folder's O_PATH one serves the *at calls.
  folder_ = std::move(own.folder);
  std::string problem;
  Descriptor lock = open_lock(folder_.get(), problem, language);
  if (lock.get() < 0) {
    notice_ = fill(tr(language, "La partita non sarà conservata in %s: %s."), {shown, problem});
    return;
  }
  // A blocking flock has no time limit, so the lock is tried without blocking every 20 ms, about
  // 250 times at most.
  const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
  while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > deadline) {
      notice_ = fill(tr(language, "Un'altra partita è in corso in %s: questa non sarà conservata."),
                     {shown});
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Set last, since keeping() looks at lock_ alone: a return above may leave folder_ held, yet the
  // object keeps nothing.
  lock_ = std::move(lock);
}

// Without the lock, or without a file, the status stays at its default, missing.
AutosaveFile::Read AutosaveFile::read() {
  Read result;
  if (!keeping()) return result;
  const std::string problem = own_file_problem(folder_.get(), kFileName, language_);
  if (!problem.empty()) {
    result.status = Read::Status::refused;
    result.reason = problem;
    return result;
  }
  FileStore::Loaded loaded = DiskFiles::load_at(folder_.get(), kFileName, kFileName, language_);
  switch (loaded.status) {
    case FileStore::LoadStatus::missing:
      return result;
    case FileStore::LoadStatus::unreadable:
      result.status = Read::Status::refused;
      result.reason = loaded.reason;
      return result;
    case FileStore::LoadStatus::ok:
      break;
  }
  result.status = Read::Status::ok;
  result.bytes = std::move(loaded.bytes);
  return result;
}

std::string AutosaveFile::write(std::string_view bytes) {
  if (!keeping()) return {};
  return DiskFiles::replace_at(folder_.get(), kFileName, bytes, kFileName, 0600, language_);
}

bool AutosaveFile::set_aside() {
  if (!keeping()) return false;
  for (int n = 1; n <= kMostSetAside; ++n) {
    // The plain name comes first, then the same with .2, .3 and so on, so an earlier autosave set
    // aside is not overwritten.
    std::string to = kSetAsideName;
    if (n > 1) to += "." + std::to_string(n);
    if (rename_without_replacing(folder_.get(), kFileName, to)) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

void AutosaveFile::forget() {
  if (!keeping()) return;
  // An empty answer also covers a missing file; unlinkat then fails and its result is ignored.
  if (own_file_problem(folder_.get(), kFileName).empty()) ::unlinkat(folder_.get(), kFileName, 0);
}

}  // namespace cunicolaria
