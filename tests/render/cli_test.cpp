#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "test_support/temp_folder.h"

namespace {

using pairpath::TempFolder;

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string output;
};

Result RunCommand(const std::string& command) {
  Result r{-1, {}};
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p)
    return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p))
    r.output += buf;
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(CliTest, WithoutADisplayItSaysHowToRun) {
  const Result r = RunCommand(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                              PAIRPATH_BIN);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("display"), std::string::npos) << r.output;
}

// A screenshot taken with a data folder of its own, in a fresh folder removed afterwards.
struct Shot {
  Result run;
  bool written = false;
  uintmax_t bytes = 0;
};
Shot TakeScreenshot(const std::string& after, const std::string& size) {
  const TempFolder temp;
  const fs::path& dir = temp.Path();
  Shot shot;
  const fs::path png = dir / "shot.png";
  shot.run = RunCommand("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PAIRPATH_DATA_DIR=" +
                        (dir / "data").string() + " " + PAIRPATH_BIN + " --screenshot " +
                        png.string() + " --after " + after + " --size " + size);
  shot.written = fs::exists(png);
  if (shot.written)
    shot.bytes = fs::file_size(png);
  return shot;
}

TEST(CliTest, ScreenshotWritesAPictureAndQuits) {
  const Shot shot = TakeScreenshot("0.5", "360x640");
  EXPECT_EQ(shot.run.code, 0) << shot.run.output;
  EXPECT_TRUE(shot.written);
}

TEST(CliTest, AScreenshotAfterNoTimeShowsTheFirstFrameNotABlackOne) {
  const Shot shot = TakeScreenshot("0", "360x640");
  EXPECT_EQ(shot.run.code, 0) << shot.run.output;
  ASSERT_TRUE(shot.written);
  // One flat colour packs into a few hundred bytes; the boot frame's picture does not.
  EXPECT_GT(shot.bytes, 8000u);
}

TEST(CliTest, BadArgumentsAreRefused) {
  EXPECT_NE(RunCommand(std::string(PAIRPATH_BIN) + " --lang xx").code, 0);
  for (const char* args :
       {"--size huge", "--size 540x960junk", "--size +540x960", "--size 540x960x2", "--size 0x10",
        "--size 9000x10", "--after 1.5abc", "--after nan", "--after inf", "--after -1",
        "--after 0x10", "--after 4000"}) {
    const Result r = RunCommand(std::string(PAIRPATH_BIN) + " " + args + " --screenshot /dev/null");
    EXPECT_EQ(r.code, 2) << args << ": " << r.output;
    EXPECT_NE(r.output.find(std::string(args).substr(0, 7)), std::string::npos)
        << args << ": the message names the option: " << r.output;
  }
}

TEST(CliTest, APictureThatCannotBeWrittenIsAFailure) {
  const TempFolder dir;
  const Result r =
      RunCommand("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PAIRPATH_DATA_DIR=" +
                 (dir.Path() / "data").string() + " " + PAIRPATH_BIN +
                 " --screenshot /dev/full --after 0.1 --size 90x160");
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("/dev/full"), std::string::npos) << r.output;
}

// Started with no variable that names a data folder, for an account the user database does not
// know, from a folder that has been deleted: the game runs, says where progress goes (nowhere)
// and writes nothing into the working folder. Only root can take on such an account.
TEST(CliTest, StartsWithoutADataFolderOrAWorkingFolder) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to run as an unknown account";
  const TempFolder temp;
  const fs::path& dir = temp.Path();
  fs::create_directories(dir / "gone");
  fs::permissions(dir, fs::perms::all);
  fs::permissions(dir / "gone", fs::perms::all);
  // The sanitizers' settings are kept: they belong to the test run, not to the player's session.
  std::string keep;
  for (const char* name : {"LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* v = getenv(name))
      keep += std::string(name) + "='" + v + "' ";
  const std::string run = "env -i " + keep +
                          "PATH=/usr/bin:/bin SDL_VIDEODRIVER=offscreen "
                          "SDL_AUDIODRIVER=dummy setpriv --reuid=54321 --regid=54321 "
                          "--clear-groups " +
                          std::string(PAIRPATH_BIN) + " --screenshot " +
                          (dir / "shot.png").string() + " --after 0.2 --size 90x160";
  const Result r = RunCommand("cd " + (dir / "gone").string() + " && rmdir " +
                              (dir / "gone").string() + " && " + run);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("no data folder is known"), std::string::npos) << r.output;
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
  std::error_code ec;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir, ec), fs::directory_iterator()), 1)
      << "only the picture: no data folder made beside it";
}

}  // namespace
