// The terminal's file of the game in progress: the state folder it lives in, made
// when missing and used only when it is the player's alone; one game at a time
// holding it; a damaged file set aside, never over an earlier one; a folder that
// cannot be used said in one line. Other users' folders and links are played by
// tests/scripts/kept_folder.sh, which can act as them.
#include "console/kept_game.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace cunicolaria {
namespace {

namespace fs = std::filesystem;

class KeptGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int count = 0;
    root_ = fs::temp_directory_path() /
            ("cunicolaria-kept-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    fs::create_directories(root_);
    fs::permissions(root_, fs::perms::owner_all);
    // The notices show the folder from the home folder on, as ~.
    const char* home = std::getenv("HOME");
    home_ = home ? home : "";
    ::setenv("HOME", root_.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("HOME", home_.c_str(), 1);
    fs::remove_all(root_);
  }

  static std::string contents(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path root_;
  std::string home_;
};

TEST_F(KeptGameTest, TheFolderIsMadeForThePlayerAloneAndKeepsOneGame) {
  const fs::path folder = root_ / "state" / "cunicolaria";
  KeptGameFile kept(folder);
  ASSERT_TRUE(kept.keeping()) << kept.notice();
  EXPECT_EQ(kept.notice(), "");
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  EXPECT_FALSE(kept.read());
  EXPECT_FALSE(kept.holds_a_game());
  EXPECT_EQ(kept.write(""), "");
  EXPECT_EQ(kept.read()->problem, "il file è vuoto");
  EXPECT_EQ(kept.write("1 43 2\n"), "");
  EXPECT_EQ(kept.write("1 43 3\n"), "");
  ASSERT_TRUE(kept.read());
  EXPECT_EQ(kept.read()->bytes, "1 43 3\n");
  EXPECT_EQ(kept.read()->problem, "");
  EXPECT_TRUE(kept.holds_a_game());
  // Nothing but the game and the lock stays in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 2);

  ASSERT_EQ(::stat((folder / KeptGameFile::kFileName).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  kept.forget();
  EXPECT_FALSE(kept.read());
  EXPECT_FALSE(kept.holds_a_game());
}

TEST_F(KeptGameTest, ASecondGameMeanwhileKeepsNothingAndTouchesNothing) {
  KeptGameFile first(root_);
  ASSERT_TRUE(first.keeping());
  ASSERT_EQ(first.write("the first game"), "");
  {
    KeptGameFile second(root_);
    EXPECT_FALSE(second.keeping());
    EXPECT_EQ(second.notice(), "Un'altra partita è già in corso: questa non sarà conservata.");
    EXPECT_FALSE(second.read());  // not offered: it is the first game's
    EXPECT_EQ(second.write("the second game"), "");
    second.forget();
    EXPECT_FALSE(second.set_aside());
  }
  EXPECT_EQ(contents(root_ / KeptGameFile::kFileName), "the first game");
  // Once the first game is gone, the next one keeps again.
  first.forget();
  { KeptGameFile done(std::move(first)); }
  KeptGameFile next(root_);
  EXPECT_TRUE(next.keeping());
}

TEST_F(KeptGameTest, ADamagedFileIsSetAsideNeverOverAnEarlierOne) {
  KeptGameFile kept(root_);
  ASSERT_TRUE(kept.keeping());
  for (const char* damaged : {"first damaged", "second damaged"}) {
    ASSERT_EQ(kept.write(damaged), "");
    EXPECT_TRUE(kept.set_aside());
    EXPECT_FALSE(kept.holds_a_game());
  }
  EXPECT_EQ(contents(root_ / "partita.danneggiata"), "first damaged");
  EXPECT_EQ(contents(root_ / "partita.danneggiata.2"), "second damaged");
  EXPECT_FALSE(kept.set_aside());  // nothing left to set aside
}

// Only a regular file of the player's is ever the kept game or its lock: anything
// else in their place is left as it is, and the game keeps nothing.
TEST_F(KeptGameTest, OnlyRegularFilesOfThePlayersAreUsed) {
  std::ofstream(root_ / "elsewhere") << "the player's own file";
  struct Case {
    const char* entry;
    const char* kind;
    const char* notice;
  };
  const Case cases[] = {
      {"partita", "link", "partita è un collegamento simbolico, non un file"},
      {"partita", "fifo", "partita non è un file vero e proprio"},
      {"partita", "folder", "partita è una cartella, non un file"},
      {"partita.lock", "link", "partita.lock è un collegamento simbolico, non un file"},
      {"partita.lock", "fifo", "partita.lock non è un file vero e proprio"},
      {"partita.lock", "folder", "partita.lock è una cartella, non un file"},
  };
  for (const Case& c : cases) {
    const fs::path folder = root_ / (std::string(c.entry) + "-" + c.kind);
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    const fs::path entry = folder / c.entry;
    if (std::string(c.kind) == "link") fs::create_symlink(root_ / "elsewhere", entry);
    if (std::string(c.kind) == "fifo") {
      ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
    }
    if (std::string(c.kind) == "folder") fs::create_directories(entry);
    KeptGameFile kept(folder);
    EXPECT_FALSE(kept.keeping()) << c.entry << " " << c.kind;
    EXPECT_EQ(kept.notice(), "La partita non sarà conservata in ~/" + folder.filename().string() +
                                 ": " + c.notice + ".");
    EXPECT_FALSE(kept.read());
    EXPECT_EQ(kept.write("1 43 2\n"), "");
    kept.forget();
    EXPECT_FALSE(kept.set_aside());
    EXPECT_EQ(fs::symlink_status(entry).type(),
              std::string(c.kind) == "link"   ? fs::file_type::symlink
              : std::string(c.kind) == "fifo" ? fs::file_type::fifo
                                              : fs::file_type::directory);
  }
  EXPECT_EQ(contents(root_ / "elsewhere"), "the player's own file");
}

// The player's own folder, but one that others may write in: not used, and the
// notice says which permission and how to mend it.
TEST_F(KeptGameTest, AFolderOthersMayWriteInIsNotUsed) {
  const struct {
    fs::perms mode;
    const char* who;
  } cases[] = {
      {fs::perms::all, "dal gruppo e da tutti"},
      {fs::perms::owner_all | fs::perms::group_all, "dal gruppo"},
      {fs::perms::owner_all | fs::perms::others_write | fs::perms::others_exec, "da tutti"}};
  for (const auto& c : cases) {
    const fs::path folder = root_ / "state" / "cunicolaria";
    fs::create_directories(folder);
    fs::permissions(folder, c.mode);
    KeptGameFile kept(folder);
    EXPECT_FALSE(kept.keeping());
    EXPECT_EQ(kept.notice(), std::string("La partita non sarà conservata in ~/state/cunicolaria: "
                                         "la cartella è scrivibile ") +
                                 c.who + "; rendila solo tua con chmod 700 ~/state/cunicolaria.");
    EXPECT_FALSE(fs::exists(folder / "partita.lock"));
  }
  // The player's own link to a folder of the player's is followed.
  fs::permissions(root_ / "state" / "cunicolaria", fs::perms::owner_all);
  fs::create_symlink(root_ / "state" / "cunicolaria", root_ / "linked");
  KeptGameFile linked(root_ / "linked");
  EXPECT_TRUE(linked.keeping()) << linked.notice();
  EXPECT_EQ(linked.write("1 43 2\n"), "");
  EXPECT_EQ(contents(root_ / "state" / "cunicolaria" / "partita"), "1 43 2\n");
  EXPECT_TRUE(KeptGameFile::game_waiting_in(root_ / "linked"));
  EXPECT_FALSE(KeptGameFile::game_waiting_in(root_ / "nothing"));
  EXPECT_FALSE(fs::exists(root_ / "nothing"));  // looked at, never made
}

TEST_F(KeptGameTest, AFolderThatCannotBeUsedIsSaidInOneLine) {
  std::ofstream(root_ / "file") << "not a folder";
  KeptGameFile kept(root_ / "file" / "cunicolaria");
  EXPECT_FALSE(kept.keeping());
  EXPECT_EQ(kept.notice().rfind("La partita non sarà conservata in ~/file/cunicolaria: ", 0), 0u)
      << kept.notice();
  EXPECT_EQ(kept.notice().find('\n'), std::string::npos);
  EXPECT_FALSE(kept.read());
}

TEST_F(KeptGameTest, TheStateFolderFollowsTheXdgRules) {
  const char* state = std::getenv("XDG_STATE_HOME");
  const std::string saved_state = state ? state : "";
  ::setenv("HOME", "/home/studente", 1);
  ::setenv("XDG_STATE_HOME", "/var/stato", 1);
  EXPECT_EQ(KeptGameFile::state_folder(), "/var/stato/cunicolaria");
  // Unset, empty or relative: the default under the home folder.
  for (const char* ignored : {"", "stato"}) {
    ::setenv("XDG_STATE_HOME", ignored, 1);
    EXPECT_EQ(KeptGameFile::state_folder(), "/home/studente/.local/state/cunicolaria");
  }
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(KeptGameFile::state_folder(), "/home/studente/.local/state/cunicolaria");
  if (state) ::setenv("XDG_STATE_HOME", saved_state.c_str(), 1);
}

}  // namespace
}  // namespace cunicolaria
