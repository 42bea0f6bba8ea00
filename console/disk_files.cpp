#include "console/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "console/save_target.h"
#include "console/system_errors.h"

namespace cunicolaria {

namespace {

// The causes worded on their own, here or in system_error_text.
constexpr int kNamedErrors[] = {ENOENT, EACCES, EPERM, EROFS,        ENOSPC, EDQUOT, EISDIR,
                                ELOOP,  EIO,    EFBIG, ENAMETOOLONG, EMFILE, ENFILE};

// A FIFO, a device, a socket: RIPRENDI reads none of them and SALVA replaces none.
std::string not_a_file(const std::string& name, Language language) {
  return fill(tr(language, "%s non è un file vero e proprio"), {name});
}
// A link that another user left in a shared folder, on the way to the file.
std::string foreign_link(const std::string& name, bool after_a_link, Language language) {
  return fill(after_a_link ? tr(language, "%s rimanda a un collegamento di un altro utente")
                           : tr(language, "%s è un collegamento di un altro utente"),
              {name});
}
// Another user's file in a shared folder, which the folder keeps theirs.
std::string foreign_file(const std::string& name, Language language) {
  return fill(tr(language, "%s è di un altro utente"), {name});
}
// A link leads into a folder that is not there.
std::string missing_folder(const std::string& name, Language language) {
  return fill(tr(language, "la cartella a cui rimanda %s non esiste"), {name});
}
// The file was replaced by another while it was being saved, again and again.
std::string changing(const std::string& name, Language language) {
  return fill(tr(language, "%s continua a cambiare mentre lo salvo"), {name});
}

// The file was swapped for another while it was being read, again and again.
std::string changing_while_read(const std::string& name, Language language) {
  return fill(tr(language, "%s continua a cambiare mentre lo leggo"), {name});
}

// Another program holds the lock of the file, and keeps holding it.
std::string in_use(const std::string& name, Language language) {
  return fill(tr(language, "%s è in uso da un altro programma"), {name});
}

// Takes the lock of `fd` within about a second; true also on a file system
// without locks.
bool lock_briefly(int fd) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return true;
    const timespec pause{0, 25'000'000};
    ::nanosleep(&pause, nullptr);
  }
  return false;
}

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

// Whether `entry` is a temporary file of a save of `name` on this host: the name,
// the host, the writer's process id, and six characters that make it unique.
bool temporary_of(const std::string& entry, const std::string& name, const std::string& host) {
  const std::string head = name + "." + host + ".";
  constexpr std::size_t kUnique = 6;
  if (entry.size() <= head.size() + 1 + kUnique || entry.compare(0, head.size(), head) != 0) {
    return false;
  }
  const std::size_t dot = entry.size() - kUnique - 1;
  if (entry[dot] != '.') return false;
  for (std::size_t i = head.size(); i < dot; ++i) {
    if (entry[i] < '0' || entry[i] > '9') return false;
  }
  return true;
}

// Six characters for a temporary file's name that no other save is likely to pick.
std::string unique_characters() {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6] = {};
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // No randomness to be had: the clock and a count still tell two tries apart.
    static unsigned count = 0;
    std::uint64_t seed = static_cast<std::uint64_t>(::time(nullptr)) * 2654435761u + ++count;
    for (unsigned char& c : random) {
      c = static_cast<unsigned char>(seed);
      seed = seed * 6364136223846793005u + 1442695040888963407u;
    }
  }
  std::string unique;
  for (const unsigned char c : random) unique += kAlphabet[c % (sizeof kAlphabet - 1)];
  return unique;
}

// True while `entry` in `folder` is still the file open as `fd`.
bool still_named(int folder, const std::string& entry, int fd) {
  struct stat named {};
  struct stat open {};
  return ::fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The folder open for reading its names and for syncing it, when it may be read.
Descriptor readable(int folder) {
  return Descriptor(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Removes what a save cut short (a kill -9, a power cut) left behind in `folder`.
// Each save holds a lock on its temporary file from the moment the file has its
// name until it is renamed, so a leftover whose lock can be taken belongs to no
// running game, in this PID namespace or any other; one still locked is left alone.
void remove_leftovers(int folder, const std::string& name, const std::string& host) {
  Descriptor listed = readable(folder);
  if (listed.get() < 0) return;
  DIR* listing = ::fdopendir(listed.get());
  if (!listing) return;
  static_cast<void>(listed.release());
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(listing)) {
    if (temporary_of(entry->d_name, name, host)) candidates.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  for (const std::string& entry : candidates) {
    Descriptor fd(::openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (still_named(folder, entry, fd.get())) ::unlinkat(folder, entry.c_str(), 0);
  }
}

bool write_all(int fd, std::string_view bytes, off_t at) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  return true;
}

// A new temporary file for saving `entry` in `folder`, already locked when it is
// seen by anyone; empty, with errno set, when none can be made.
struct Temporary {
  Descriptor fd;
  std::string name;
};
std::optional<Temporary> make_temporary(int folder, const std::string& entry) {
  const std::string prefix = DiskFiles::temporary_prefix(entry, static_cast<long>(::getpid()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    Temporary temp{Descriptor(), prefix + unique_characters()};
    temp.fd = Descriptor(::openat(folder, temp.name.c_str(),
                                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (temp.fd.get() < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    // A file system without locks: no save there removes another's file either.
    ::flock(temp.fd.get(), LOCK_EX);
    // Another save may have taken the file for a leftover in the instant before
    // the lock: then it is gone, and a new name is tried.
    if (still_named(folder, temp.name, temp.fd.get())) return temp;
  }
  errno = EEXIST;
  return std::nullopt;
}

}  // namespace

std::string DiskFiles::reason_for(int error, Doing doing, const std::string& name,
                                  Language language) {
  const bool loading = doing == Doing::loading;
  switch (error) {
    case ENOENT:
      // Saving creates the file: only the folder itself can be missing.
      return loading ? fill(tr(language, "%s non esiste"), {name})
                     : std::string(tr(language, "la cartella non esiste più"));
    case EACCES:
    case EPERM:
      return loading ? fill(tr(language, "non ho il permesso di leggere %s"), {name})
                     : folder_denied_text(language);
    case EISDIR:
      return fill(tr(language, "%s è una cartella, non un file"), {name});
    case EIO:
      return std::string(loading ? tr(language, "errore di lettura sul disco")
                                 : tr(language, "errore di scrittura sul disco"));
    case ENAMETOOLONG:
      return std::string(tr(language, "il percorso della cartella è troppo lungo"));
    default:
      return system_error_text(error, name, language);
  }
}

std::vector<std::string> DiskFiles::every_reason(const std::string& name, Language language) {
  std::vector<std::string> reasons;
  for (const Doing doing : {Doing::loading, Doing::saving}) {
    for (const int error : kNamedErrors)
      reasons.push_back(reason_for(error, doing, name, language));
    reasons.push_back(reason_for(INT_MAX, doing, name, language));
  }
  for (const bool after_a_link : {false, true}) {
    reasons.push_back(foreign_link(name, after_a_link, language));
  }
  for (const std::string& reason :
       {not_a_file(name, language), write_protected_text(name, language),
        foreign_file(name, language), missing_folder(name, language), changing(name, language),
        changing_while_read(name, language), in_use(name, language),
        fill(tr(language, "%s è un collegamento simbolico, non un file"), {name})}) {
    reasons.push_back(reason);
  }
  return reasons;
}

std::string DiskFiles::temporary_prefix(const std::string& name, long pid) {
  return name + "." + host_name() + "." + std::to_string(pid) + ".";
}

namespace {

// Reads the regular file open as `fd`, judged already, into `result`.
void read_whole(int fd, const std::string& name, FileStore::Loaded& result, Language language) {
  using Doing = DiskFiles::Doing;
  char buffer[4096];
  while (result.bytes.size() < DiskFiles::kMaxRead) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = FileStore::LoadStatus::unreadable;
      result.reason = DiskFiles::reason_for(errno, Doing::loading, name, language);
      result.bytes.clear();
      return;
    }
    if (n == 0) break;
    result.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  result.status = FileStore::LoadStatus::ok;
}

FileStore::Loaded unreadable(std::string reason) {
  FileStore::Loaded result;
  result.status = FileStore::LoadStatus::unreadable;
  result.reason = std::move(reason);
  return result;
}

}  // namespace

FileStore::Loaded DiskFiles::load(const std::string& name) {
  const Language language = FileStore::language();
  // Looked up as SALVA looks, whatever the kernel's protected-symlinks rule says:
  // another user's link in a shared folder is not followed, and a FIFO or a device
  // is judged before it is opened, since opening one can already do something.
  // What is opened is the entry judged, never the name again: when it was swapped
  // meanwhile it is looked at again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const SaveTarget target = find_save_target(name);
    switch (target.outcome) {
      case SaveTarget::Outcome::foreign_link:
        return unreadable(foreign_link(name, target.after_a_link, language));
      case SaveTarget::Outcome::failed: {
        Loaded result = unreadable(reason_for(target.error, Doing::loading, name, language));
        if (target.error == ENOENT) result.status = LoadStatus::missing;
        return result;
      }
      case SaveTarget::Outcome::found:
        break;
    }
    if (!target.exists) {
      Loaded result;
      result.status = LoadStatus::missing;
      result.reason = reason_for(ENOENT, Doing::loading, name, language);
      return result;
    }
    if (S_ISDIR(target.info.st_mode))
      return unreadable(reason_for(EISDIR, Doing::loading, name, language));
    if (!S_ISREG(target.info.st_mode)) return unreadable(not_a_file(name, language));
    Descriptor fd(::openat(target.folder.get(), target.entry.c_str(),
                           O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
      if (errno == ELOOP || errno == ENOENT) continue;  // swapped meanwhile
      return unreadable(reason_for(errno, Doing::loading, name, language));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
      return unreadable(reason_for(errno, Doing::loading, name, language));
    if (info.st_dev != target.info.st_dev || info.st_ino != target.info.st_ino) continue;
    Loaded result;
    read_whole(fd.get(), name, result, language);
    return result;
  }
  return unreadable(changing_while_read(name, language));
}

FileStore::Loaded DiskFiles::load_at(int folder, const std::string& entry, const std::string& name,
                                     Language language) {
  Descriptor fd(
      ::openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    Loaded result;
    if (errno == ENOENT) {
      result.status = LoadStatus::missing;
      result.reason = reason_for(ENOENT, Doing::loading, name, language);
      return result;
    }
    if (errno == ELOOP) {
      return unreadable(fill(tr(language, "%s è un collegamento simbolico, non un file"), {name}));
    }
    return unreadable(reason_for(errno, Doing::loading, name, language));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0)
    return unreadable(reason_for(errno, Doing::loading, name, language));
  if (S_ISDIR(info.st_mode)) return unreadable(reason_for(EISDIR, Doing::loading, name, language));
  if (!S_ISREG(info.st_mode)) return unreadable(not_a_file(name, language));
  Loaded result;
  read_whole(fd.get(), name, result, language);
  return result;
}

namespace {

// Writes a file that is not ours in place, so that it stays its owner's: the new
// bytes over the old, then the length cut. Should the disk give out halfway, the
// old bytes go back where they were, into room the file already had. Nothing when
// the file at the entry is no longer the one judged: the caller looks again.
std::optional<std::string> write_in_place(const SaveTarget& target, std::string_view bytes,
                                          const std::string& name, Language language) {
  using Doing = DiskFiles::Doing;
  Descriptor fd(::openat(target.folder.get(), target.entry.c_str(),
                         O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ELOOP || errno == ENOENT) return std::nullopt;  // swapped meanwhile
    return errno == EACCES ? write_protected_text(name, language)
                           : DiskFiles::reason_for(errno, Doing::saving, name, language);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0)
    return DiskFiles::reason_for(errno, Doing::saving, name, language);
  if (info.st_dev != target.info.st_dev || info.st_ino != target.info.st_ino) return std::nullopt;
  // Another game saving here waits for this one; the file's owner, who may hold
  // its lock for as long as they like, is not waited for without end.
  if (!lock_briefly(fd.get())) return in_use(name, language);

  if (info.st_size > static_cast<off_t>(DiskFiles::kMaxRead)) {
    return DiskFiles::reason_for(EFBIG, Doing::saving, name, language);
  }
  std::string earlier(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t got = 0;
  while (got < earlier.size()) {
    const ssize_t n =
        ::pread(fd.get(), earlier.data() + got, earlier.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DiskFiles::reason_for(errno, Doing::saving, name, language);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  earlier.resize(got);

  if (write_all(fd.get(), bytes, 0) &&
      ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd.get()) == 0) {
    return std::string();
  }
  const int error = errno;
  if (write_all(fd.get(), earlier, 0) &&
      ::ftruncate(fd.get(), static_cast<off_t>(earlier.size())) == 0) {
    ::fsync(fd.get());
  }
  return DiskFiles::reason_for(error, Doing::saving, name, language);
}

// Replaces the file at the entry (or makes it) through a temporary file beside it
// and a rename, so that the earlier file stays whole until the new one is.
std::string replace(const SaveTarget& target, std::string_view bytes, const std::string& name,
                    Language language, mode_t new_mode = 0644) {
  using Doing = DiskFiles::Doing;
  const int folder = target.folder.get();
  // A new file gets the usual permissions; a replaced one keeps its own, setgid
  // bit included, and its group where the process may give it.
  mode_t mode = new_mode & ~current_umask();
  std::optional<gid_t> group;
  if (target.exists) {
    mode = target.info.st_mode & 07777;
    group = target.info.st_gid;
  }
  remove_leftovers(folder, target.entry, host_name());

  std::optional<Temporary> temp = make_temporary(folder, target.entry);
  if (!temp) return DiskFiles::reason_for(errno, Doing::saving, name, language);
  // The group first: changing it clears the setgid bit that fchmod then sets.
  if (group && *group != ::getegid()) {
    [[maybe_unused]] const int ignored = ::fchown(temp->fd.get(), static_cast<uid_t>(-1), *group);
  }
  ::fchmod(temp->fd.get(), mode);
  // The lock stays with this copy until the rename is done; the close below still
  // reports what a network disk says only then.
  Descriptor lock_holder(::dup(temp->fd.get()));
  std::string failure;
  if (!write_all(temp->fd.get(), bytes, 0) || ::fsync(temp->fd.get()) != 0) {
    failure = DiskFiles::reason_for(errno, Doing::saving, name, language);
  }
  if (!temp->fd.close() && failure.empty()) {
    failure = DiskFiles::reason_for(errno, Doing::saving, name, language);
  }
  if (failure.empty() &&
      ::renameat(folder, temp->name.c_str(), folder, target.entry.c_str()) != 0) {
    failure = DiskFiles::reason_for(errno, Doing::saving, name, language);
  }
  if (!failure.empty()) {
    ::unlinkat(folder, temp->name.c_str(), 0);
    return failure;
  }
  // The rename reaches the disk too; a folder that cannot be synced costs nothing.
  if (Descriptor synced = readable(folder); synced.get() >= 0) ::fsync(synced.get());
  return failure;
}

}  // namespace

std::string DiskFiles::replace_at(int folder, const std::string& entry, std::string_view bytes,
                                  const std::string& name, mode_t mode, Language language) {
  SaveTarget target;
  target.outcome = SaveTarget::Outcome::found;
  target.folder = Descriptor(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
  if (target.folder.get() < 0) return reason_for(errno, Doing::saving, name, language);
  target.entry = entry;
  struct stat info {};
  if (::fstatat(folder, entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(info.st_mode)) return reason_for(EISDIR, Doing::saving, name, language);
    // Only a regular file has permissions worth keeping; anything else goes.
    target.exists = S_ISREG(info.st_mode);
    target.info = info;
  }
  return replace(target, bytes, name, language, mode);
}

std::string DiskFiles::save(const std::string& name, std::string_view bytes) {
  const Language language = FileStore::language();
  // Looked at again only when the file is swapped between the look and the write.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const SaveTarget target = find_save_target(name);
    switch (target.outcome) {
      case SaveTarget::Outcome::failed:
        // A missing folder on the way is one a link named; the current folder, if
        // gone, is found missing when the file is made in it.
        if (target.error == ENOENT) return missing_folder(name, language);
        return reason_for(target.error, Doing::saving, name, language);
      case SaveTarget::Outcome::foreign_link:
        return foreign_link(name, target.after_a_link, language);
      case SaveTarget::Outcome::found:
        break;
    }
    if (!target.exists) return replace(target, bytes, name, language);
    const struct stat& info = target.info;
    if (S_ISDIR(info.st_mode)) return reason_for(EISDIR, Doing::saving, name, language);
    if (!S_ISREG(info.st_mode)) return not_a_file(name, language);
    if (!write_allowed(info)) return write_protected_text(name, language);
    if (info.st_uid == ::geteuid()) return replace(target, bytes, name, language);
    // Someone else's file: a rename would make it ours. In a shared folder it is
    // not ours to touch at all; elsewhere it is written in place and stays theirs.
    if (shared_folder(target.folder_info) && info.st_uid != target.folder_info.st_uid) {
      return foreign_file(name, language);
    }
    if (auto written = write_in_place(target, bytes, name, language)) return *written;
  }
  return changing(name, language);
}

}  // namespace cunicolaria
