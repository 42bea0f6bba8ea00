#include "console/remglk_autosave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "console/disk_files.h"

namespace cunicolaria {

namespace {

// How long a run waits for another run in the same folder to finish.
constexpr auto kLockPatience = std::chrono::seconds(5);
constexpr int kMostSetAside = 100;

bool rename_without_replacing(int folder, const char* from, const char* to) {
  if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::linkat(folder, from, folder, to, 0) != 0) return false;
  ::unlinkat(folder, from, 0);
  return true;
}

}  // namespace

AutosaveFile::AutosaveFile(const std::string& folder) : shown_folder_(folder) {
  folder_ = Descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder_.get() < 0) {
    notice_ = "La partita non sarà conservata: non riesco ad aprire la cartella " + folder + ".";
    return;
  }
  struct stat info {};
  if (::fstat(folder_.get(), &info) != 0 || info.st_uid != ::geteuid()) {
    notice_ = "La partita non sarà conservata: la cartella " + folder + " è di un altro utente.";
    return;
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    notice_ = "La partita non sarà conservata: altri possono scrivere in " + folder +
              " (chmod 700 " + folder + ").";
    return;
  }
  Descriptor lock(
      ::openat(folder_.get(), kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  struct stat lock_info {};
  if (lock.get() < 0 || ::fstat(lock.get(), &lock_info) != 0 || !S_ISREG(lock_info.st_mode) ||
      lock_info.st_uid != ::geteuid()) {
    notice_ = std::string("La partita non sarà conservata: ") + kLockName +
              " non è un file tuo in " + folder + ".";
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
  while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > deadline) {
      notice_ = "Un'altra partita è già in corso qui: questa non sarà conservata.";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  lock_ = std::move(lock);
}

AutosaveFile::Read AutosaveFile::read() {
  Read result;
  if (!keeping()) return result;
  Descriptor file(
      ::openat(folder_.get(), kFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) return result;
    result.status = Read::Status::refused;
    result.reason = errno == ELOOP ? "è un collegamento simbolico" : "non riesco a leggerla";
    return result;
  }
  struct stat info {};
  result.status = Read::Status::refused;
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    result.reason = "non è un file normale";
    return result;
  }
  if (info.st_uid != ::geteuid()) {
    result.reason = "è il file di un altro utente";
    return result;
  }
  if (info.st_size > static_cast<off_t>(DiskFiles::kMaxRead)) {
    result.reason = "è troppo grande";
    return result;
  }
  std::string bytes;
  char buffer[65536];
  while (bytes.size() <= DiskFiles::kMaxRead) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.reason = "non riesco a leggerla";
      return result;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  if (bytes.size() > DiskFiles::kMaxRead) {
    result.reason = "è troppo grande";
    return result;
  }
  result.status = Read::Status::ok;
  result.bytes = std::move(bytes);
  return result;
}

std::string AutosaveFile::write(std::string_view bytes) {
  if (!keeping()) return {};
  const std::string temporary =
      std::string(kFileName) + ".tmp." + std::to_string(static_cast<long>(::getpid()));
  ::unlinkat(folder_.get(), temporary.c_str(), 0);
  Descriptor file(::openat(folder_.get(), temporary.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0) return DiskFiles::reason_for(errno, DiskFiles::Doing::saving, kFileName);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t put = ::write(file.get(), bytes.data() + written, bytes.size() - written);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      const int error = put < 0 ? errno : EIO;
      ::unlinkat(folder_.get(), temporary.c_str(), 0);
      return DiskFiles::reason_for(error, DiskFiles::Doing::saving, kFileName);
    }
    written += static_cast<std::size_t>(put);
  }
  if (::fsync(file.get()) != 0 || !file.close()) {
    const int error = errno;
    ::unlinkat(folder_.get(), temporary.c_str(), 0);
    return DiskFiles::reason_for(error, DiskFiles::Doing::saving, kFileName);
  }
  // Whatever stands at the autosave's name is replaced, never written through.
  if (::renameat(folder_.get(), temporary.c_str(), folder_.get(), kFileName) != 0) {
    const int error = errno;
    ::unlinkat(folder_.get(), temporary.c_str(), 0);
    return DiskFiles::reason_for(error, DiskFiles::Doing::saving, kFileName);
  }
  return {};
}

bool AutosaveFile::set_aside() {
  if (!keeping()) return false;
  for (int n = 1; n <= kMostSetAside; ++n) {
    std::string to = kSetAsideName;
    if (n > 1) to += "." + std::to_string(n);
    if (rename_without_replacing(folder_.get(), kFileName, to.c_str())) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

void AutosaveFile::forget() {
  if (!keeping()) return;
  struct stat info {};
  if (::fstatat(folder_.get(), kFileName, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
    ::unlinkat(folder_.get(), kFileName, 0);
  }
}

}  // namespace cunicolaria
