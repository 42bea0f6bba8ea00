/*
 * Opens a folder by walking its path one name at a time, each looked up from the descriptor of the
 * folder before it, so that what is checked is also what is entered. Missing names can be made on
 * the way, and links that may be followed are expanded into the names still to walk. The folder
 * reached must belong to the effective user and be writable by nobody else; otherwise the result
 * carries a refusal and a reason in the player's language. own_file_problem then judges a single
 * file inside a folder so held.
 */
#include "console/own_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "console/system_errors.h"

namespace cunicolaria {

namespace {

// As many links as the kernel follows in one lookup.
constexpr int kMaxLinks = 40;

// The text of the folder `at` and a name in it, for naming what was found there.
std::string joined(const std::string& at, const std::string& name) {
  if (at == ".") return name;
  // Avoids a double slash: "/" and "home" give "/home", while "/home" and "x" give "/home/x".
  return at == "/" ? "/" + name : at + "/" + name;
}

OwnFolder refused(OwnFolder::Refusal refusal, std::string reason, int error = 0) {
  OwnFolder result;
  result.refusal = refusal;
  result.error = error;
  result.reason = std::move(reason);
  return result;
}

// Why the walk stopped on `error`; `making`: while making a missing folder.
OwnFolder failed(int error, bool making, Language language) {
  // The error is a copy taken from errno at the call, so nothing called here can change it before
  // it is stored in the result.
  std::string reason;
  switch (error) {
    case EACCES:
    case EPERM:
      reason = making ? folder_denied_text(language)
                      : std::string(tr(language, "non ho il permesso di entrare nella cartella"));
      break;
    case ENOENT:
      reason = tr(language, "la cartella non esiste");
      break;
    case ENOTDIR:
    case EEXIST:
      reason = tr(language, "lungo il percorso c'è un file al posto di una cartella");
      break;
    case ENAMETOOLONG:
      reason = tr(language, "il percorso della cartella è troppo lungo");
      break;
    default:
      reason = system_error_text(error, std::string(tr(language, "la cartella")), language);
  }
  return refused(OwnFolder::Refusal::failed, reason, error);
}

// What the player may write to make the folder theirs alone: "dal gruppo", "da
// tutti" or both, as its permissions say.
std::string writable_by(mode_t mode, Language language) {
  // Expects at least one of the two bits to be set, as its caller has checked: 0775 gives "dal
  // gruppo", 0777 both, and anything else "da tutti".
  const bool group = (mode & S_IWGRP) != 0;
  const bool others = (mode & S_IWOTH) != 0;
  if (group && others) return std::string(tr(language, "dal gruppo e da tutti"));
  return std::string(group ? tr(language, "dal gruppo") : tr(language, "da tutti"));
}

}  // namespace

std::string user_name(uid_t uid) {
  // getpwuid returns storage that a later call may overwrite, so the name is copied out at once. A
  // user without an entry is shown by number, such as "1005".
  if (const passwd* entry = ::getpwuid(uid); entry && entry->pw_name && entry->pw_name[0]) {
    return entry->pw_name;
  }
  return std::to_string(uid);
}

std::string home_folder() {
  const char* home = std::getenv("HOME");
  // A relative HOME is passed over in favour of the password database, since it would depend on
  // the current folder.
  if (home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

std::string path_as_shown(const std::string& path) {
  const std::string home = home_folder();
  // The name must end where the home folder does: with /home/u, "/home/u/x" becomes "~/x" but
  // "/home/user2" stays whole. A home of "/" is left out, or every absolute path would match its
  // first character.
  if (home.size() > 1 && path.compare(0, home.size(), home) == 0 &&
      (path.size() == home.size() || path[home.size()] == '/')) {
    return "~" + path.substr(home.size());
  }
  return path;
}

OwnFolder open_own_folder(const std::string& path, bool make_missing, Language language) {
  if (path.empty()) return failed(ENOENT, false, language);
  std::vector<std::string> pending;
  walk_first(path, pending);
  std::string at = path[0] == '/' ? "/" : ".";
  // O_PATH gives a place to look names up from without needing read permission on the folder. `at`
  // only follows along as text for the messages; no lookup uses it.
  Descriptor folder(::open(at.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return failed(errno, false, language);
  int links = 0;
  while (!pending.empty()) {
    // `pending` is a stack: its last element is the next name to walk.
    const std::string name = std::move(pending.back());
    pending.pop_back();
    // Opened as the entry it is, never through it: what is judged below is what
    // is walked into, however the name is swapped meanwhile.
    Descriptor entry(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    // The link itself is opened, not its target, so ENOENT here means that the name does not
    // exist. Every missing name is made, not just the last one.
    if (entry.get() < 0 && errno == ENOENT && make_missing) {
      // Someone else may make the name first: then what they made is judged.
      if (::mkdirat(folder.get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
        return failed(errno, true, language);
      }
      entry = Descriptor(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    }
    if (entry.get() < 0) return failed(errno, false, language);
    struct stat info {};
    struct stat folder_info {};
    if (::fstat(entry.get(), &info) != 0 || ::fstat(folder.get(), &folder_info) != 0) {
      return failed(errno, false, language);
    }
    if (S_ISLNK(info.st_mode)) {
      if (!link_may_be_followed(info, folder_info)) {
        // The folder itself, when it is the last name of the path as given.
        const bool the_folder = links == 0 && pending.empty();
        return refused(
            OwnFolder::Refusal::foreign_link,
            fill(tr(language, "%s è un collegamento di un altro utente"),
                 {the_folder ? tr(language, "la cartella") : path_as_shown(joined(at, name))}));
      }
      // Stops links that lead back to themselves, which would refill `pending` for ever: 40 are
      // followed, and the next one fails with ELOOP.
      if (++links > kMaxLinks) return failed(ELOOP, false, language);
      std::string leads_to(PATH_MAX, '\0');
      // The empty name reads the link already held in `entry`, the same one that was judged above,
      // instead of looking its name up again.
      const ssize_t n = ::readlinkat(entry.get(), "", leads_to.data(), leads_to.size());
      if (n < 0) return failed(errno, false, language);
      if (n == 0) return failed(ENOENT, false, language);
      // readlinkat cuts a long target without an error, so a completely filled buffer may hold
      // only part of it.
      if (static_cast<std::size_t>(n) >= leads_to.size())
        return failed(ENAMETOOLONG, false, language);
      leads_to.resize(static_cast<std::size_t>(n));
      // A relative target goes on from `folder`, which is still the folder holding the link; an
      // absolute one starts again from the root.
      if (leads_to[0] == '/') {
        at = "/";
        folder = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0) return failed(errno, false, language);
      }
      // The target's names are walked before those still waiting: for a/b/c, where b leads to x/y,
      // the walk goes on with x, y and then c.
      walk_first(leads_to, pending);
      continue;
    }
    if (!S_ISDIR(info.st_mode)) return failed(ENOTDIR, false, language);
    folder = std::move(entry);
    at = joined(at, name);
  }

  struct stat info {};
  if (::fstat(folder.get(), &info) != 0) return failed(errno, false, language);
  // Ownership is checked before the mode because the advice given below, chmod 700, works only for
  // the owner.
  if (info.st_uid != ::geteuid()) {
    return refused(
        OwnFolder::Refusal::foreign_owner,
        fill(tr(language, "la cartella è dell'utente %s, non tua"), {user_name(info.st_uid)}));
  }
  // Only write access counts: 0755 is accepted although others can read the folder, while 0775 is
  // refused.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return refused(
        OwnFolder::Refusal::open_to_others,
        fill(tr(language, "la cartella è scrivibile %s; rendila solo tua con chmod 700 %s"),
             {writable_by(info.st_mode, language), path_as_shown(path)}));
  }
  OwnFolder held;
  held.refusal = OwnFolder::Refusal::none;
  held.folder = std::move(folder);
  return held;
}

std::string own_file_problem(int folder, const std::string& name, Language language) {
  struct stat info {};
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    // A missing file is no problem, so the caller may go on to make it. The answer holds only for
    // the moment of the look, so a caller that opens the file must check what it opened.
    if (errno == ENOENT) return {};
    return errno == EACCES
               ? std::string(tr(language, "non ho il permesso di entrare nella cartella"))
               : system_error_text(errno, name, language);
  }
  // Links and folders are tested before the general case only to give a more exact reason; FIFOs,
  // sockets and devices fall to the test for a regular file.
  if (S_ISLNK(info.st_mode)) {
    return fill(tr(language, "%s è un collegamento simbolico, non un file"), {name});
  }
  if (S_ISDIR(info.st_mode)) return fill(tr(language, "%s è una cartella, non un file"), {name});
  if (!S_ISREG(info.st_mode)) return fill(tr(language, "%s non è un file vero e proprio"), {name});
  if (info.st_uid != ::geteuid()) {
    return fill(tr(language, "%s è dell'utente %s"), {name, user_name(info.st_uid)});
  }
  return {};
}

}  // namespace cunicolaria
