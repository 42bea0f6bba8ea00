#include "console/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "console/system_errors.h"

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

// The causes worded on their own, here or in system_error_text.
constexpr int kNamedErrors[] = {ENOENT, EACCES, EPERM, EROFS,        ENOSPC, EDQUOT, EISDIR,
                                ELOOP,  EIO,    EFBIG, ENAMETOOLONG, EMFILE, ENFILE};

std::string not_a_file(const std::string& name) {
  return name + " non è un file normale";
}
const char* const kWriteProtected = "il file è protetto in scrittura";

// The process's umask, which can only be read by setting it.
mode_t current_umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

bool in_group(gid_t group) {
  if (group == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = ::getgroups(count, groups.data());
  for (int i = 0; i < got; ++i) {
    if (groups[static_cast<std::size_t>(i)] == group) return true;
  }
  return false;
}

// Judged by the permission bits alone, so that the player's own protection holds
// for root too, who could write anything.
bool write_allowed(const struct stat& info) {
  if (info.st_uid == ::geteuid()) return (info.st_mode & S_IWUSR) != 0;
  if (in_group(info.st_gid)) return (info.st_mode & S_IWGRP) != 0;
  return (info.st_mode & S_IWOTH) != 0;
}

// This machine's name as it may stand in a file name.
std::string host_name() {
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return "host";
  std::string host;
  for (const char* c = buffer; *c != '\0' && host.size() < 64; ++c) {
    const bool kept = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                      (*c >= '0' && *c <= '9') || *c == '-' || *c == '.';
    host += kept ? *c : '_';
  }
  return host.empty() ? "host" : host;
}

// The process that wrote `entry`, when it is a temporary file of a save of `name`
// on this host; its six unique characters follow the prefix.
std::optional<long> writer_of(const std::string& entry, const std::string& name,
                              const std::string& host) {
  const std::string head = name + "." + host + ".";
  constexpr std::size_t kUnique = 6;
  if (entry.size() <= head.size() + 1 + kUnique || entry.compare(0, head.size(), head) != 0) {
    return std::nullopt;
  }
  const std::size_t dot = entry.size() - kUnique - 1;
  if (entry[dot] != '.') return std::nullopt;
  long pid = 0;
  for (std::size_t i = head.size(); i < dot; ++i) {
    if (entry[i] < '0' || entry[i] > '9' || pid > INT_MAX / 10) return std::nullopt;
    pid = pid * 10 + (entry[i] - '0');
  }
  if (pid <= 0) return std::nullopt;
  return pid;
}

// The folder that holds `path`, ending in "/", or empty for the current one.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where the saved game really lives. SITUAZ.SIT may be a link that the player made
// to keep the game elsewhere: the save replaces the file it leads to (or makes it,
// when there is none yet), and the link stays as the player left it.
std::string save_target(const std::string& name) {
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
  if (char* resolved = ::realpath(name.c_str(), nullptr)) {
    std::string path = resolved;
    std::free(resolved);
    return path;
  }
  if (errno != ENOENT) return name;  // a loop of links: the save replaces the link
  std::string link(PATH_MAX, '\0');
  const ssize_t n = ::readlink(name.c_str(), link.data(), link.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return name;
  link.resize(static_cast<std::size_t>(n));
  return link[0] == '/' ? link : folder_of(name) + link;
}

// Removes what a save cut short (a kill -9, a power cut) left behind in `folder`:
// the temporary files of processes of this host that no longer run. A game saving
// now in the same folder is alive, and its file is left alone.
void remove_leftovers(const std::string& folder, const std::string& name, const std::string& host) {
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string entry_name = entry->d_name;
    const auto pid = writer_of(entry_name, name, host);
    if (!pid || *pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(*pid), 0) == 0 || errno != ESRCH) continue;
    const std::string path = folder + entry_name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) stale.push_back(path);
  }
  ::closedir(listing);
  for (const std::string& path : stale) ::unlink(path.c_str());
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

// The rename reaches the disk too; a folder that cannot be synced costs nothing.
void sync_folder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string DiskFiles::reason_for(int error, Doing doing, const std::string& name) {
  const bool loading = doing == Doing::loading;
  switch (error) {
    case ENOENT:
      // Saving creates the file: only the folder itself can be missing.
      return loading ? name + " non esiste" : "la cartella non esiste più";
    case EACCES:
    case EPERM:
      return loading ? "non ho il permesso di leggere " + name
                     : "non ho il permesso di scrivere nella cartella";
    case EISDIR:
      return name + " è una cartella, non un file";
    case EIO:
      return loading ? "errore di lettura sul disco" : "errore di scrittura sul disco";
    case ENAMETOOLONG:
      return "il percorso della cartella è troppo lungo";
    default:
      return system_error_text(error);
  }
}

std::vector<std::string> DiskFiles::every_reason(const std::string& name) {
  std::vector<std::string> reasons;
  for (const Doing doing : {Doing::loading, Doing::saving}) {
    for (const int error : kNamedErrors) reasons.push_back(reason_for(error, doing, name));
    reasons.push_back(reason_for(INT_MAX, doing, name));
  }
  reasons.push_back(not_a_file(name));
  reasons.push_back(kWriteProtected);
  return reasons;
}

std::string DiskFiles::temporary_prefix(const std::string& name, long pid) {
  return name + "." + host_name() + "." + std::to_string(pid) + ".";
}

FileStore::Loaded DiskFiles::load(const std::string& name) {
  Loaded result;
  Descriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    result.status = errno == ENOENT ? LoadStatus::missing : LoadStatus::unreadable;
    result.reason = reason_for(errno, Doing::loading, name);
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.status = LoadStatus::unreadable;
    result.reason = reason_for(errno, Doing::loading, name);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.status = LoadStatus::unreadable;
    result.reason =
        S_ISDIR(info.st_mode) ? reason_for(EISDIR, Doing::loading, name) : not_a_file(name);
    return result;
  }
  char buffer[4096];
  while (result.bytes.size() < kMaxRead) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = LoadStatus::unreadable;
      result.reason = reason_for(errno, Doing::loading, name);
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
  const std::string target = save_target(name);
  const std::string folder = folder_of(target);
  const std::string file = target.substr(folder.size());
  // A new file gets the usual permissions; a replaced one keeps its own.
  mode_t mode = 0644 & ~current_umask();
  std::optional<gid_t> group;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return reason_for(EISDIR, Doing::saving, name);
    if (!write_allowed(info)) return kWriteProtected;
    mode = info.st_mode & 0777;
    group = info.st_gid;
  }
  remove_leftovers(folder, file, host_name());

  std::string temp_name = folder + temporary_prefix(file, static_cast<long>(::getpid())) + "XXXXXX";
  Descriptor fd(::mkstemp(temp_name.data()));
  if (fd.get() < 0) return reason_for(errno, Doing::saving, name);
  // The group first: changing it may clear permission bits that fchmod then sets.
  if (group && *group != ::getegid()) {
    [[maybe_unused]] const int ignored = ::fchown(fd.get(), static_cast<uid_t>(-1), *group);
  }
  ::fchmod(fd.get(), mode);
  std::string failure;
  if (!write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0) {
    failure = reason_for(errno, Doing::saving, name);
  }
  if (!fd.close() && failure.empty()) failure = reason_for(errno, Doing::saving, name);
  if (failure.empty() && std::rename(temp_name.c_str(), target.c_str()) != 0) {
    failure = reason_for(errno, Doing::saving, name);
  }
  if (!failure.empty()) {
    ::unlink(temp_name.c_str());
    return failure;
  }
  sync_folder(folder);
  return failure;
}

}  // namespace cunicolaria
