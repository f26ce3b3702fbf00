#include "base/data_folder.h"
#include "test_support/temp_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>

namespace pairpath {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
 protected:
  static std::string Text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Runs `body` in a child process and returns its exit status (-1 when it did not exit).
  static int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0)
      _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  TempFolder temp;
  fs::path dir = temp.Path();
};

// A full disk stops the write part way; the file size limit does the same on any file system.
TEST_F(DataFolderTest, AnAppendThatFailsPartWayLeavesTheFileAsItWas) {
  const fs::path file = dir / "StageData.txt";
  const std::string before = "312.5\n8|8|0,0,0\n";
  std::ofstream(file, std::ios::binary) << before;
  const int status = InChild([&] {
    // Going over the size limit raises this signal, which would end the child. Ignored, it lets
    // the write fail with an error, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    // The text before has 16 bytes, so the file may grow to 26. The new pair needs 108, so a write
    // can get "401.25\n" and three more digits in before it fails, and those 10 bytes must be gone
    // again afterwards.
    const rlimit limit{before.size() + 10, before.size() + 10};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
      return 9;
    std::string error;
    const bool saved = AppendToFile(file, "401.25\n" + std::string(100, '7') + "\n", &error);
    return saved ? 1 : error.find("StageData.txt") == std::string::npos ? 2 : 0;
  });
  EXPECT_EQ(status, 0) << "1: reported as saved, 2: the message does not name the file";
  EXPECT_EQ(Text(file), before) << "no half of the new pair is left behind";

  std::string error;
  // The limit ended with the child, so here the same call succeeds and shows that the file is
  // still usable.
  ASSERT_TRUE(AppendToFile(file, "1\n2\n", &error)) << error;
  EXPECT_EQ(Text(file), before + "1\n2\n");
}

TEST_F(DataFolderTest, ReadsTakeRegularFilesOnlyAndWithinTheLimit) {
  // /dev/zero never ends, and opening a pipe that has no writer can block, so both have to be
  // turned away by their type and not by reading them.
  fs::create_symlink("/dev/zero", dir / "zero");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  std::ofstream(dir / "big", std::ios::binary) << std::string(2000, 'x');
  const std::map<std::string, std::string> cases{
      {"zero", "not a regular file"},   {"fifo", "not a regular file"},
      {"folder", "not a regular file"}, {"big", "larger than 1000 bytes"},
      {"missing", "No such file"},
  };
  for (const auto& [name, why] : cases) {
    std::string error;
    EXPECT_FALSE(ReadWholeFile(dir / name, &error, 1000).has_value()) << name;
    EXPECT_NE(error.find(why), std::string::npos) << name << ": " << error;
  }
  std::ofstream(dir / "small", std::ios::binary) << "a\nb\n";
  fs::create_symlink(dir / "small", dir / "link");
  EXPECT_EQ(ReadWholeFile(dir / "link", nullptr, 1000), "a\nb\n") << "a link to a file reads";
}

TEST_F(DataFolderTest, ReplacingNeverWritesThroughALinkAndLeavesNoTemporary) {
  const fs::path file = dir / "AnswerDataM.txt";
  // Stands for a file elsewhere that the planted link leads to. Opening the name with ".tmp" for
  // writing would overwrite this text.
  const fs::path victim = dir / "victim";
  std::ofstream(victim) << "keep me";
  // The names a fixed-name temporary would take.
  fs::create_symlink(victim, file.string() + ".tmp");
  std::string error;
  ASSERT_TRUE(ReplaceFile(file, "new text\n", &error)) << error;
  EXPECT_EQ(Text(file), "new text\n");
  EXPECT_EQ(Text(victim), "keep me");
  // The second call has an existing file to replace, where the first one created it.
  ASSERT_TRUE(ReplaceFile(file, "newer\n", &error)) << error;
  EXPECT_EQ(Text(file), "newer\n");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
    ++entries;
  EXPECT_EQ(entries, 3) << "the file, the victim and the planted link; no temporary";
}

// Environments a player's desktop may start the game with, and where the data goes.
TEST_F(DataFolderTest, TheDataFolderRuleNeverFallsBackToTheWorkingFolder) {
  struct Case {
    const char* pairpath;
    const char* xdg;
    const char* home;
    std::optional<fs::path> expected;  // nullopt: the user database's home decides
  };
  // The rows go down the order of precedence: the game's own variable is taken as it is,
  // XDG_DATA_HOME gets "pairpath" added, HOME gets ".local/share/pairpath". Empty and relative
  // values count as not set, so "relative/xdg" falls through to HOME.
  const Case cases[] = {
      {"/data/pp", "/xdg", "/home/a", fs::path("/data/pp")},
      {nullptr, "/xdg", "/home/a", fs::path("/xdg/pairpath")},
      {nullptr, "relative/xdg", "/home/a", fs::path("/home/a/.local/share/pairpath")},
      {"", "", "/home/a", fs::path("/home/a/.local/share/pairpath")},
      {nullptr, nullptr, nullptr, std::nullopt},
      {nullptr, nullptr, "relative-home", std::nullopt},
  };
  for (const Case& c : cases) {
    const int status = InChild([&] {
      auto set = [](const char* name, const char* value) {
        value ? setenv(name, value, 1) : unsetenv(name);
      };
      set("PAIRPATH_DATA_DIR", c.pairpath);
      set("XDG_DATA_HOME", c.xdg);
      set("HOME", c.home);
      const auto folder = DataFolder();
      if (c.expected)
        return folder == c.expected ? 0 : 1;
      // No usable HOME: the account's home from the user database, never the working folder.
      return folder && folder->is_absolute() &&
                     folder->string().find(".local/share/pairpath") != std::string::npos
                 ? 0
                 : 2;
    });
    EXPECT_EQ(status, 0) << (c.home ? c.home : "(no HOME)");
  }
  // An account without a home and no variables: no data folder at all.
  const int status = InChild([] {
    unsetenv("PAIRPATH_DATA_DIR");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // Root can change to a user id that is unlikely to have an entry in the user database. Other
    // users can't, so they run this with their own account, and the skip below covers those that
    // have a home there.
    if (geteuid() == 0 && setuid(54321) != 0)
      return 9;
    return DataFolder() ? 1 : 0;
  });
  if (status == 1 && geteuid() != 0)
    GTEST_SKIP() << "this account has a home in the user database";
  EXPECT_EQ(status, 0);
}

TEST_F(DataFolderTest, TheOverrideWinsForEveryUser) {
  SetDataFolderOverride(dir);
  EXPECT_EQ(DataFolder(), dir);
  // The override holds for the whole process. Left in place, it would point later tests to a
  // folder that TearDown has removed.
  SetDataFolderOverride(std::nullopt);
  EXPECT_NE(DataFolder(), dir);
}

}  // namespace
}  // namespace pairpath
