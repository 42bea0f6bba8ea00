/*
 * Resolves a path by hand to an open folder and the last name in it. find_save_target keeps a
 * stack of names still to walk, filled by walk_first, and a descriptor of the folder reached so
 * far. Each name is opened relative to that folder, then followed as a link, entered as a folder
 * or returned as the target. A link's text goes back on the stack, so chains and links in mid-path
 * take the same route.
 */
#include "console/save_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace cunicolaria {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    // Emptied so that only one of the two objects closes this number.
    other.fd_ = -1;
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

bool Descriptor::close() {
  const int fd = fd_;
  // Forgotten before the close, so the destructor cannot close the number a second time, even when
  // this close fails.
  fd_ = -1;
  return ::close(fd) == 0;
}

bool shared_folder(const struct stat& info) {
  return (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
}

bool link_may_be_followed(const struct stat& link, const struct stat& folder) {
  return !shared_folder(folder) || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

void walk_first(const std::string& path, std::vector<std::string>& pending) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(start, end - start);
    if (!name.empty() && name != ".") names.push_back(std::move(name));
    start = end + 1;
  }
  // Reversed, because the walk takes names from the back: "a//./b" leaves "b", "a" on top of what
  // was pending, and "a" is walked first. ".." is kept and resolved by openat.
  pending.insert(pending.end(), names.rbegin(), names.rend());
}

namespace {

// As many links as the kernel follows in one lookup.
constexpr int kMaxLinks = 40;

Descriptor open_start(const std::string& path) {
  const char* start = !path.empty() && path[0] == '/' ? "/" : ".";
  return Descriptor(::open(start, O_PATH | O_DIRECTORY | O_CLOEXEC));
}

SaveTarget failure(int error) {
  SaveTarget target;
  target.outcome = SaveTarget::Outcome::failed;
  target.error = error;
  return target;
}

}  // namespace

SaveTarget find_save_target(const std::string& path, bool follow_last) {
  std::vector<std::string> pending;
  walk_first(path, pending);
  Descriptor folder = open_start(path);
  if (folder.get() < 0) return failure(errno);
  int links = 0;
  while (!pending.empty()) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    // Opened as the entry it is, never through it: what is judged below is what
    // is followed or written, even if the name is swapped meanwhile.
    Descriptor entry(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (entry.get() < 0) {
      // Only the last name may be missing, since the save can create it; a missing folder on the
      // way is an error.
      if (errno != ENOENT || !pending.empty()) return failure(errno);
    } else if (::fstat(entry.get(), &info) != 0) {
      return failure(errno);
    }
    struct stat folder_info {};
    if (::fstat(folder.get(), &folder_info) != 0) return failure(errno);

    const bool a_link = entry.get() >= 0 && S_ISLNK(info.st_mode);
    if (a_link && (follow_last || !pending.empty())) {
      if (!link_may_be_followed(info, folder_info)) {
        SaveTarget refused;
        refused.outcome = SaveTarget::Outcome::foreign_link;
        refused.after_a_link = links > 0;
        return refused;
      }
      // The 40th link is still followed; the 41st gives ELOOP, which also ends a circle of links.
      if (++links > kMaxLinks) return failure(ELOOP);
      std::string leads_to(PATH_MAX, '\0');
      // The empty name reads the very link that `entry` holds open and that was just judged.
      const ssize_t n = ::readlinkat(entry.get(), "", leads_to.data(), leads_to.size());
      if (n < 0) return failure(errno);
      if (n == 0) return failure(ENOENT);
      // readlinkat cuts a long text without an error, so a full buffer may hold only part of it.
      if (static_cast<std::size_t>(n) >= leads_to.size()) return failure(ENAMETOOLONG);
      leads_to.resize(static_cast<std::size_t>(n));
      if (leads_to[0] == '/') {
        // An absolute link starts again from the root; a relative one goes on from `folder`, which
        // still holds the link.
        folder = open_start(leads_to);
        if (folder.get() < 0) return failure(errno);
      }
      walk_first(leads_to, pending);
      // A link to "/" or "." leads to a folder, not to a file.
      if (pending.empty()) return failure(EISDIR);
      continue;
    }
    if (pending.empty()) {
      SaveTarget found;
      found.outcome = SaveTarget::Outcome::found;
      found.folder = std::move(folder);
      found.entry = name;
      // A last link left unfollowed counts as no file, though `info` then describes the link.
      found.exists = entry.get() >= 0 && !a_link;
      found.info = info;
      found.folder_info = folder_info;
      return found;
    }
    if (!S_ISDIR(info.st_mode)) return failure(ENOTDIR);
    folder = std::move(entry);
  }
  return failure(EISDIR);  // the path names a folder: "", ".", "/"
}

}  // namespace cunicolaria
