// Saving through the real disk service when the disk gives out halfway through
// the new file: the earlier SITUAZ.SIT must stay exactly as it was, nothing may
// be left behind, and the game goes on. The fault is a real one: the file size
// limit of the process (RLIMIT_FSIZE) makes the disk refuse a write part of the
// way through, as a disk that fills up does.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/disk_files.h"
#include "console/plain_console.h"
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
  StringInput keys("   RIPRENDI\nSALVA\n");
  StringOutput screen;
  PlainConsole console(keys, screen, disk);
  ASSERT_EQ(play(console, story_bindings(), builtin_data()), 0);
  EXPECT_NE(screen.text.find("\nNon posso riprendere la partita: è una cartella.\n"),
            std::string::npos);
  EXPECT_NE(
      screen.text.find("\nNon posso salvare la partita: c'è già una cartella con quel nome.\n"),
      std::string::npos);
  EXPECT_TRUE(fs::is_directory("SITUAZ.SIT"));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"SITUAZ.SIT"});
}

}  // namespace
}  // namespace cunicolaria
