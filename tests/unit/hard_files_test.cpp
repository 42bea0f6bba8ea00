// The real disk service under what a player's folder can hold. When the disk gives
// out halfway through the new file, the earlier SITUAZ.SIT must stay exactly as it
// was, nothing may be left behind, and the game goes on: the file size limit of
// the process (RLIMIT_FSIZE) makes the disk refuse a write part of the way
// through, as a disk that fills up does. Permissions, leftovers of saves cut
// short, and the reasons told to the player follow.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/disk_files.h"
#include "console/plain_console.h"
#include "console/utf8.h"
#include "data/builtin_data.h"
#include "engine/session.h"
#include "story/story.h"

namespace cunicolaria {
namespace {

namespace fs = std::filesystem;

// A fresh folder made the current one while it lives: the disk service works in
// the current folder, as the game does.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(fs::current_path()) {
    static int count = 0;
    path_ = fs::temp_directory_path() /
            ("cunicolaria-hard-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    fs::create_directories(path_);
    fs::current_path(path_);
  }
  ~ScratchFolder() {
    fs::current_path(previous_);
    fs::remove_all(path_);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(path_)) {
      found.push_back(entry.path().filename());
    }
    return found;
  }

 private:
  fs::path previous_;
  fs::path path_;
};

std::string contents(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// While it lives, no file may grow past `bytes`: a write past it fails (EFBIG),
// its signal ignored as a program that checks its writes would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = SIG_DFL;
};

// The real disk service, with a file size limit for chosen saves: the n-th save
// runs under limits[n] when it holds one.
class FailingDisk : public FileStore {
 public:
  explicit FailingDisk(std::vector<std::optional<rlim_t>> limits) : limits_(std::move(limits)) {}
  Loaded load(const std::string& name) override { return disk_.load(name); }
  std::string save(const std::string& name, std::string_view bytes) override {
    const std::size_t n = saves_++;
    if (n < limits_.size() && limits_[n]) {
      FileSizeLimit limit(*limits_[n]);
      return disk_.save(name, bytes);
    }
    return disk_.save(name, bytes);
  }

 private:
  DiskFiles disk_;
  std::vector<std::optional<rlim_t>> limits_;
  std::size_t saves_ = 0;
};

TEST(HardFilesTest, ASaveThatTheDiskCutsShortKeepsTheEarlierFileWhole) {
  const std::string earlier(280, 'e');
  const std::string later(300, 'l');
  // Nothing at all written, one byte, part of it, all but the last byte.
  for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{100}, rlim_t{299}}) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    ScratchFolder folder;
    DiskFiles disk;
    ASSERT_EQ(disk.save("SITUAZ.SIT", earlier), "");
    std::string reason;
    {
      FileSizeLimit cut(limit);
      reason = disk.save("SITUAZ.SIT", later);
    }
    EXPECT_NE(reason, "");
    EXPECT_EQ(contents("SITUAZ.SIT"), earlier);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"SITUAZ.SIT"});
  }
}

TEST(HardFilesTest, AFailedSaveInTheMiddleOfAGameSaysSoAndTheGameGoesOn) {
  ScratchFolder folder;
  // The first save is whole, the second is cut short after 100 bytes.
  FailingDisk disk({std::nullopt, rlim_t{100}});
  StringInput keys("   SALVA\nE\nSALVA\nINVENTARIO\n");
  StringOutput screen;
  PlainConsole console(keys, screen, disk);
  ASSERT_EQ(play(console, story_bindings(), builtin_data()), 0);

  const std::string first = contents("SITUAZ.SIT");
  EXPECT_NE(first.find("\r\n11,"), std::string::npos);  // the room of the first save
  const std::string failed = "\nNon posso salvare la partita: ";
  const std::size_t at = screen.text.find(failed);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(screen.text.find(failed, at + 1), std::string::npos);   // said once
  EXPECT_NE(screen.text.find("Possiedi:", at), std::string::npos);  // and the game went on
  EXPECT_EQ(folder.names(), std::vector<std::string>{"SITUAZ.SIT"});

  // The same game, saved again once the disk has room: the new file replaces it.
  FailingDisk roomy({});
  StringInput again("   E\nSALVA\n");
  StringOutput screen_again;
  PlainConsole console_again(again, screen_again, roomy);
  ASSERT_EQ(play(console_again, story_bindings(), builtin_data()), 0);
  EXPECT_NE(contents("SITUAZ.SIT").find("\r\n12,"), std::string::npos);
  EXPECT_EQ(screen_again.text.find(failed), std::string::npos);
}

TEST(HardFilesTest, AFolderNamedSituazSitIsNeitherReadNorReplaced) {
  ScratchFolder folder;
  fs::create_directory("SITUAZ.SIT");
  DiskFiles disk;
  const FileStore::Loaded loaded = disk.load("SITUAZ.SIT");
  EXPECT_EQ(loaded.status, FileStore::LoadStatus::unreadable);
  EXPECT_EQ(loaded.reason, "SITUAZ.SIT è una cartella, non un file");
  StringInput keys("   RIPRENDI\nSALVA\n");
  StringOutput screen;
  PlainConsole console(keys, screen, disk);
  ASSERT_EQ(play(console, story_bindings(), builtin_data()), 0);
  EXPECT_NE(screen.text.find(
                "\nNon posso riprendere la partita: SITUAZ.SIT è una cartella, non un file.\n"),
            std::string::npos);
  EXPECT_NE(
      screen.text.find("\nNon posso salvare la partita: SITUAZ.SIT è una cartella, non un file.\n"),
      std::string::npos);
  EXPECT_TRUE(fs::is_directory("SITUAZ.SIT"));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"SITUAZ.SIT"});
}

mode_t mode_of(const std::string& name) {
  struct stat info {};
  ::stat(name.c_str(), &info);
  return info.st_mode & 07777;
}

// A file the player protected is refused, for root too (the write bits decide, not
// what the kernel would allow); any other keeps its permissions on the new file.
TEST(HardFilesTest, SavingKeepsTheFilesPermissionsAndRefusesAProtectedFile) {
  struct Case {
    mode_t mode;
    bool replaced;
  };
  // The setgid bit too: the file's group is the process's own.
  for (const Case c : {Case{0600, true}, Case{0644, true}, Case{0640, true}, Case{02640, true},
                       Case{0400, false}, Case{0444, false}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    ScratchFolder folder;
    DiskFiles disk;
    ASSERT_EQ(disk.save("SITUAZ.SIT", "earlier"), "");
    ASSERT_EQ(::chmod("SITUAZ.SIT", c.mode), 0);
    EXPECT_EQ(disk.save("SITUAZ.SIT", "later"),
              c.replaced ? "" : "SITUAZ.SIT è protetto da scrittura");
    EXPECT_EQ(contents("SITUAZ.SIT"), c.replaced ? "later" : "earlier");
    EXPECT_EQ(mode_of("SITUAZ.SIT"), c.mode);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"SITUAZ.SIT"});
  }
}

TEST(HardFilesTest, SalvaOnAProtectedFileSaysSoAndLeavesItAlone) {
  ScratchFolder folder;
  DiskFiles disk;
  ASSERT_EQ(disk.save("SITUAZ.SIT", "earlier"), "");
  ASSERT_EQ(::chmod("SITUAZ.SIT", 0400), 0);
  StringInput keys("   SALVA\n");
  StringOutput screen;
  PlainConsole console(keys, screen, disk);
  ASSERT_EQ(play(console, story_bindings(), builtin_data()), 0);
  EXPECT_NE(
      screen.text.find("\nNon posso salvare la partita: SITUAZ.SIT è protetto da scrittura.\n"),
      std::string::npos);
  EXPECT_EQ(contents("SITUAZ.SIT"), "earlier");
}

TEST(HardFilesTest, ANewFileTakesTheUsualPermissions) {
  ScratchFolder folder;
  const mode_t mask = ::umask(027);
  EXPECT_EQ(DiskFiles().save("SITUAZ.SIT", "new"), "");
  ::umask(mask);
  EXPECT_EQ(mode_of("SITUAZ.SIT"), 0640);
}

// A group other than the process's own: any group for root, else a supplementary one.
std::optional<gid_t> another_group() {
  if (::geteuid() == 0) return ::getegid() + 1;
  std::vector<gid_t> groups(64);
  const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
  for (int i = 0; i < count; ++i) {
    if (groups[static_cast<std::size_t>(i)] != ::getegid()) {
      return groups[static_cast<std::size_t>(i)];
    }
  }
  return std::nullopt;
}

TEST(HardFilesTest, SavingKeepsTheFilesGroupWhereTheProcessMay) {
  const auto group = another_group();
  if (!group) GTEST_SKIP() << "the process belongs to one group only";
  ScratchFolder folder;
  DiskFiles disk;
  ASSERT_EQ(disk.save("SITUAZ.SIT", "earlier"), "");
  ASSERT_EQ(::chown("SITUAZ.SIT", static_cast<uid_t>(-1), *group), 0);
  ASSERT_EQ(::chmod("SITUAZ.SIT", 0660), 0);
  EXPECT_EQ(disk.save("SITUAZ.SIT", "later"), "");
  struct stat info {};
  ASSERT_EQ(::stat("SITUAZ.SIT", &info), 0);
  EXPECT_EQ(info.st_gid, *group);
  EXPECT_EQ(info.st_mode & 07777, 0660u);
}

// A process id that no process has any more.
pid_t a_finished_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A game saving now holds a lock on its temporary file: only leftovers whose lock
// can be taken are a dead save's, whatever their process id says.
TEST(HardFilesTest, ASaveRemovesTheLeftoversOfDeadSavesButNotThoseOfAGameSavingNow) {
  ScratchFolder folder;
  const std::string dead =
      DiskFiles::temporary_prefix("SITUAZ.SIT", a_finished_process()) + "a1B2c3";
  // Named after a process that is gone here, as a game in another PID namespace
  // would be, and locked as a game saving now keeps its file.
  const std::string alive =
      DiskFiles::temporary_prefix("SITUAZ.SIT", a_finished_process()) + "d4E5f6";
  // Not ours to judge: another name, an older game's temporary file, a folder.
  const std::string other =
      DiskFiles::temporary_prefix("ALTRO.SIT", a_finished_process()) + "g7H8i9";
  const std::string older = "SITUAZ.SIT.j1K2l3";
  const std::string folder_name =
      DiskFiles::temporary_prefix("SITUAZ.SIT", a_finished_process()) + "m4N5o6";
  for (const std::string& name : {dead, alive, other, older}) std::ofstream(name) << "x";
  fs::create_directory(folder_name);
  const int saving = ::open(alive.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(saving, 0);
  ASSERT_EQ(::flock(saving, LOCK_EX), 0);

  EXPECT_EQ(DiskFiles().save("SITUAZ.SIT", "now"), "");
  ::close(saving);
  std::vector<std::string> names = folder.names();
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {"SITUAZ.SIT", alive, other, older, folder_name};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST(HardFilesTest, EachReasonIsAnItalianPhraseThatFitsTheLine) {
  using Doing = DiskFiles::Doing;
  struct Case {
    int error;
    Doing doing;
    const char* reason;
  };
  const Case cases[] = {
      {ENOENT, Doing::loading, "SITUAZ.SIT non esiste"},
      {ENOENT, Doing::saving, "la cartella non esiste più"},
      {EIO, Doing::loading, "errore di lettura sul disco"},
      {EIO, Doing::saving, "errore di scrittura sul disco"},
      {EISDIR, Doing::saving, "SITUAZ.SIT è una cartella, non un file"},
      {ELOOP, Doing::loading,
       "SITUAZ.SIT rimanda a troppi collegamenti simbolici (forse in cerchio)"},
      {EACCES, Doing::loading, "non ho il permesso di leggere SITUAZ.SIT"},
      {EROFS, Doing::saving, "il disco è di sola lettura"},
      {ENOSPC, Doing::saving, "il disco è pieno"},
      {EFBIG, Doing::saving, "il file è troppo grande"},
      {EXDEV, Doing::saving, "errore di sistema n. 18"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DiskFiles::reason_for(c.error, c.doing, "SITUAZ.SIT"), c.reason) << c.error;
  }
  // Each is a phrase to follow "Non posso ... la partita:", with no full stop of
  // its own: the message adds it. (Their width is the messages' test's.)
  for (const std::string& reason : DiskFiles::every_reason("SITUAZ.SIT")) {
    EXPECT_NE(reason.back(), '.') << reason;
  }
}

TEST(HardFilesTest, SavingInAFolderDeletedMeanwhileSaysSo) {
  ScratchFolder folder;
  fs::create_directory("gone");
  fs::current_path("gone");
  fs::remove("../gone");
  EXPECT_EQ(DiskFiles().save("SITUAZ.SIT", "x"), "la cartella non esiste più");
  EXPECT_EQ(DiskFiles().load("SITUAZ.SIT").status, FileStore::LoadStatus::missing);
}

// A player who links SITUAZ.SIT to a file elsewhere keeps the game there: each save
// replaces that file, beside it and in its own mode, and the link stays a link.
TEST(HardFilesTest, SavingThroughALinkReplacesTheFileItLeadsTo) {
  ScratchFolder folder;
  fs::create_directory("altrove");
  for (const char* target : {"altrove/partita.sit", "altrove/nuova.sit"}) {
    SCOPED_TRACE(target);
    fs::remove("SITUAZ.SIT");
    const bool existing = std::string(target) == "altrove/partita.sit";
    if (existing) {
      std::ofstream(target) << "earlier";
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    }
    fs::create_symlink(target, "SITUAZ.SIT");
    EXPECT_EQ(DiskFiles().save("SITUAZ.SIT", "now"), "");
    EXPECT_TRUE(fs::is_symlink("SITUAZ.SIT"));
    EXPECT_EQ(fs::read_symlink("SITUAZ.SIT"), target);
    EXPECT_EQ(contents(target), "now");
    EXPECT_EQ(DiskFiles().load("SITUAZ.SIT").bytes, "now");
    if (existing) {
      EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
  }
  std::vector<std::string> names = folder.names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"SITUAZ.SIT", "altrove"}));
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator("altrove")) {
    beside.push_back(entry.path().filename());
  }
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"nuova.sit", "partita.sit"}));
}

// The player's own links, however they lead: a chain resolves as a whole to the
// file at its end, which is made when there is none; what is not a regular file at
// the end is refused and left as it was; nothing else is made or changed.
TEST(HardFilesTest, SavingThroughThePlayersLinksWritesOnlyARegularFileAtTheEnd) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;  // name, leads to
    const char* written;                                     // or nullptr
    const char* reason;
  };
  const Case cases[] = {
      {"a chain of two dangling links", {{"SITUAZ.SIT", "hop1"}, {"hop1", "hop2"}}, "hop2", ""},
      {"through a linked folder",
       {{"SITUAZ.SIT", "scorciatoia/partita.sit"}, {"scorciatoia", "altrove"}},
       "altrove/partita.sit",
       ""},
      {"to a FIFO",
       {{"SITUAZ.SIT", "altrove/coda"}},
       nullptr,
       "SITUAZ.SIT non è un file vero e proprio"},
      {"to a folder",
       {{"SITUAZ.SIT", "altrove"}},
       nullptr,
       "SITUAZ.SIT è una cartella, non un file"},
      {"in a circle",
       {{"SITUAZ.SIT", "hop1"}, {"hop1", "SITUAZ.SIT"}},
       nullptr,
       "SITUAZ.SIT rimanda a troppi collegamenti simbolici (forse in cerchio)"},
      {"to a missing folder",
       {{"SITUAZ.SIT", "manca/partita.sit"}},
       nullptr,
       "la cartella a cui rimanda SITUAZ.SIT non esiste"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    fs::create_directory("altrove");
    ASSERT_EQ(::mkfifo("altrove/coda", 0600), 0);
    for (const auto& [name, leads_to] : c.links) fs::create_symlink(leads_to, name);
    std::vector<std::string> before = folder.names();
    EXPECT_EQ(DiskFiles().save("SITUAZ.SIT", "now"), c.reason);
    for (const auto& [name, leads_to] : c.links) EXPECT_EQ(fs::read_symlink(name), leads_to);
    EXPECT_EQ(fs::status("altrove/coda").type(), fs::file_type::fifo);
    if (c.written) {
      EXPECT_EQ(contents(c.written), "now");
      if (std::string(c.written) == "hop2") before.push_back("hop2");
    }
    std::vector<std::string> after = folder.names();
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    const std::size_t beside = static_cast<std::size_t>(
        std::distance(fs::directory_iterator("altrove"), fs::directory_iterator()));
    EXPECT_EQ(beside, c.written && std::string(c.written) == "altrove/partita.sit" ? 2u : 1u);
  }
}

TEST(HardFilesTest, WhatIsNotAFileIsNotRead) {
  ScratchFolder folder;
  fs::create_symlink("SITUAZ.SIT", "SITUAZ.SIT");
  EXPECT_EQ(DiskFiles().load("SITUAZ.SIT").reason,
            "SITUAZ.SIT rimanda a troppi collegamenti simbolici (forse in cerchio)");
  fs::remove("SITUAZ.SIT");
  ASSERT_EQ(::mkfifo("SITUAZ.SIT", 0600), 0);
  EXPECT_EQ(DiskFiles().load("SITUAZ.SIT").reason, "SITUAZ.SIT non è un file vero e proprio");
}

// Someone else's file is written in place, under its lock: a lock that its owner
// keeps (an editor, a backup, a game of theirs stopped with ^Z) is waited for a
// moment, never without end, and the file is left as it was.
TEST(HardFilesTest, AnotherUsersFileLockedForLongIsNotWaitedForWithoutEnd) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a file someone else's needs root";
  ScratchFolder folder;
  std::ofstream("SITUAZ.SIT") << "theirs";
  ASSERT_EQ(::chown("SITUAZ.SIT", 4243, 4243), 0);
  ASSERT_EQ(::chmod("SITUAZ.SIT", 0666), 0);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t owner = ::fork();
  ASSERT_GE(owner, 0);
  if (owner == 0) {
    // The owner holds the lock for longer than anyone should wait.
    const int fd = ::open("SITUAZ.SIT", O_RDONLY);
    if (fd < 0 || ::flock(fd, LOCK_SH) != 0) ::_exit(1);
    if (::write(ready[1], "x", 1) != 1) ::_exit(1);
    ::sleep(4);
    ::_exit(0);
  }
  char got = 0;
  ASSERT_EQ(::read(ready[0], &got, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(DiskFiles().save("SITUAZ.SIT", "ours"), "SITUAZ.SIT è in uso da un altro programma");
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
  ::kill(owner, SIGKILL);
  ::waitpid(owner, nullptr, 0);
  std::ifstream in("SITUAZ.SIT");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs");
  // Once the lock is let go, the save goes through and the file stays theirs.
  EXPECT_EQ(DiskFiles().save("SITUAZ.SIT", "ours"), "");
  struct stat info {};
  ASSERT_EQ(::stat("SITUAZ.SIT", &info), 0);
  EXPECT_EQ(info.st_uid, 4243u);
}

}  // namespace
}  // namespace cunicolaria
