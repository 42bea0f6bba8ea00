#include "console/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cunicolaria {

namespace {

// Owns a file descriptor for the length of one file operation.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports whether the close itself succeeded.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Why a file operation failed, in the game's language.
std::string reason_for(int error) {
  switch (error) {
    case ENOENT:
      return "il file non esiste";
    case EACCES:
    case EPERM:
      return "permesso negato";
    case ENOSPC:
    case EDQUOT:
      return "il disco è pieno";
    case EROFS:
      return "il disco è di sola lettura";
    case EISDIR:
      return "c'è già una cartella con quel nome";
    case EFBIG:
      return "il file è troppo grande";
    case EIO:
      return "errore di lettura o scrittura sul disco";
    case ENAMETOOLONG:
      return "il nome è troppo lungo";
    default:
      return "errore del sistema (" + std::string(std::strerror(error)) + ")";
  }
}

// The process's umask, which can only be read by setting it.
mode_t current_umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

FileStore::Loaded DiskFiles::load(const std::string& name) {
  Loaded result;
  Descriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    result.status = errno == ENOENT ? LoadStatus::missing : LoadStatus::unreadable;
    result.reason = reason_for(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    result.status = LoadStatus::unreadable;
    result.reason = S_ISDIR(info.st_mode) ? "è una cartella" : "non è un file";
    return result;
  }
  char buffer[4096];
  while (result.bytes.size() < kMaxRead) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = LoadStatus::unreadable;
      result.reason = reason_for(errno);
      result.bytes.clear();
      return result;
    }
    if (n == 0) break;
    result.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  result.status = LoadStatus::ok;
  return result;
}

std::string DiskFiles::save(const std::string& name, std::string_view bytes) {
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return "c'è già una cartella con quel nome";
  std::string temp_name = name + ".XXXXXX";
  Descriptor fd(::mkstemp(temp_name.data()));
  if (fd.get() < 0) return reason_for(errno);
  ::fchmod(fd.get(), 0644 & ~current_umask());
  std::string failure;
  if (!write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0) failure = reason_for(errno);
  if (!fd.close() && failure.empty()) failure = reason_for(errno);
  if (failure.empty() && std::rename(temp_name.c_str(), name.c_str()) != 0) {
    failure = reason_for(errno);
  }
  if (!failure.empty()) ::unlink(temp_name.c_str());
  return failure;
}

}  // namespace cunicolaria
