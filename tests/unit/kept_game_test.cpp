// The terminal's file of the game in progress: the state folder it lives in, made
// when missing; one game at a time holding it; a damaged file set aside, never
// over an earlier one; a folder that cannot be used said in one line.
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
  }
  void TearDown() override { fs::remove_all(root_); }

  static std::string contents(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path root_;
};

TEST_F(KeptGameTest, TheFolderIsMadeForThePlayerAloneAndKeepsOneGame) {
  const fs::path folder = root_ / "state" / "cunicolaria";
  KeptGameFile kept(folder);
  ASSERT_TRUE(kept.keeping()) << kept.notice();
  EXPECT_EQ(kept.notice(), "");
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  EXPECT_EQ(kept.read(), std::nullopt);
  EXPECT_FALSE(kept.holds_a_game());
  EXPECT_EQ(kept.write("1 43 2\n"), "");
  EXPECT_EQ(kept.write("1 43 3\n"), "");
  EXPECT_EQ(kept.read(), "1 43 3\n");
  EXPECT_TRUE(kept.holds_a_game());
  // Nothing but the game and the lock stays in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 2);

  kept.forget();
  EXPECT_EQ(kept.read(), std::nullopt);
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
    EXPECT_EQ(second.read(), std::nullopt);  // not offered: it is the first game's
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

TEST_F(KeptGameTest, ALinkInThePlaceOfTheFileIsNeverFollowed) {
  KeptGameFile kept(root_);
  ASSERT_TRUE(kept.keeping());
  std::ofstream(root_ / "elsewhere") << "the player's own file";
  fs::create_symlink(root_ / "elsewhere", root_ / KeptGameFile::kFileName);
  EXPECT_EQ(kept.read(), "");  // there, but nothing to go on from
  EXPECT_EQ(kept.write("1 43 2\n"), "");
  EXPECT_EQ(contents(root_ / "elsewhere"), "the player's own file");
  EXPECT_TRUE(fs::is_symlink(root_ / "partita.danneggiata"));
  EXPECT_EQ(contents(root_ / KeptGameFile::kFileName), "1 43 2\n");

  // Whoever owns the folder can fill every name a file is set aside under and
  // put the link back: it is replaced all the same, never written through.
  for (int n = 2; n <= 100; ++n) {
    std::ofstream(root_ / ("partita.danneggiata." + std::to_string(n))) << "taken";
  }
  fs::remove(root_ / KeptGameFile::kFileName);
  fs::create_symlink(root_ / "elsewhere", root_ / KeptGameFile::kFileName);
  EXPECT_EQ(kept.write("1 43 3\n"), "");
  EXPECT_EQ(contents(root_ / "elsewhere"), "the player's own file");
  EXPECT_FALSE(fs::is_symlink(root_ / KeptGameFile::kFileName));
  EXPECT_EQ(contents(root_ / KeptGameFile::kFileName), "1 43 3\n");
}

TEST_F(KeptGameTest, AFolderThatCannotBeUsedIsSaidInOneLine) {
  std::ofstream(root_ / "file") << "not a folder";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", root_.c_str(), 1);
  KeptGameFile kept(root_ / "file" / "cunicolaria");
  EXPECT_FALSE(kept.keeping());
  EXPECT_EQ(kept.notice().rfind("La partita non sarà conservata in ~/file/cunicolaria: ", 0), 0u)
      << kept.notice();
  EXPECT_EQ(kept.notice().find('\n'), std::string::npos);
  EXPECT_EQ(kept.read(), std::nullopt);

  // The lock's own name, where it is the lock that cannot be.
  fs::create_directories(root_ / "state" / "partita.lock");
  KeptGameFile locked(root_ / "state");
  EXPECT_FALSE(locked.keeping());
  EXPECT_EQ(locked.notice(),
            "La partita non sarà conservata in ~/state: partita.lock è una cartella, non un file.");
  fs::create_directories(root_ / "linked");
  fs::create_symlink(root_ / "file", root_ / "linked" / "partita.lock");
  KeptGameFile linked(root_ / "linked");
  EXPECT_FALSE(linked.keeping());
  EXPECT_EQ(linked.notice(),
            "La partita non sarà conservata in ~/linked: partita.lock è un collegamento "
            "simbolico, non un file.");
  ::setenv("HOME", home.c_str(), 1);
}

TEST_F(KeptGameTest, TheStateFolderFollowsTheXdgRules) {
  const char* state = std::getenv("XDG_STATE_HOME");
  const std::string saved_state = state ? state : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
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
  ::setenv("HOME", home.c_str(), 1);
  if (state) ::setenv("XDG_STATE_HOME", saved_state.c_str(), 1);
}

}  // namespace
}  // namespace cunicolaria
