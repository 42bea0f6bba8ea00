// Where a save writes: the folder that holds the file and the file's own name in
// it, found one name at a time through open folders, so that nothing renamed or
// swapped meanwhile can send the save anywhere else.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

namespace cunicolaria {

// Owns a file descriptor for the length of one file operation.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();
  int get() const { return fd_; }
  // Closes now and reports whether the close itself succeeded.
  bool close();
  // Gives the descriptor up to whoever closes it instead.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// SITUAZ.SIT may be a link, or a chain of links, that the player made to keep the
// game elsewhere: the save follows it to the file it leads to. It follows a link
// only where the kernel's protected-symlinks rule would, whether or not that rule
// is on: outside a folder that is both sticky and writable by everyone, or when
// the link is the player's own or the folder's owner's. A link planted by another
// user in a shared folder (such as /tmp) is refused, and so is the whole chain.
struct SaveTarget {
  enum class Outcome {
    found,         // folder and entry are set; exists says whether a file stands there
    failed,        // a system call failed with error
    foreign_link,  // a link of another user in a shared folder
  };
  Outcome outcome = Outcome::failed;
  int error = 0;
  // For foreign_link: the refused link is not SITUAZ.SIT itself but one it leads to.
  bool after_a_link = false;

  Descriptor folder;
  std::string entry;
  bool exists = false;
  struct stat info {};  // what stands at the entry (never a link), when it exists
  struct stat folder_info {};
};

// Walks `path` from the current folder, as the kernel would with at most 40 links.
// With `follow_last` false a link at the last name is not followed: it is found
// as no file there, so that what is written replaces the link itself.
SaveTarget find_save_target(const std::string& path, bool follow_last = true);

// True when a folder with `info` is shared the way /tmp is: sticky and writable by
// everyone, so that what another user left in it is not the player's to follow or
// to replace.
bool shared_folder(const struct stat& info);

// The rule above for one link, `link`, found in a folder with `folder`: true when
// it may be followed.
bool link_may_be_followed(const struct stat& link, const struct stat& folder);

// For a walk one name at a time: puts the names of `path` before those still to
// walk in `pending` (the next one is last), leaving out the empty ones and ".".
void walk_first(const std::string& path, std::vector<std::string>& pending);

}  // namespace cunicolaria
