#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

namespace {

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

TEST(CliTest, ScreenshotWritesAPictureAndQuits) {
  const fs::path dir = fs::temp_directory_path() / "pairpath-cli-test";
  fs::create_directories(dir);
  const fs::path png = dir / "shot.png";
  fs::remove(png);
  const Result r =
      RunCommand("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PAIRPATH_DATA_DIR=" +
                 (dir / "data").string() + " " + PAIRPATH_BIN + " --screenshot " + png.string() +
                 " --after 0.5 --size 360x640");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(fs::exists(png));
  fs::remove_all(dir);
}

TEST(CliTest, AScreenshotAfterNoTimeShowsTheFirstFrameNotABlackOne) {
  const fs::path dir = fs::temp_directory_path() / "pairpath-cli-test-zero";
  fs::create_directories(dir);
  const fs::path png = dir / "shot.png";
  fs::remove(png);
  const Result r =
      RunCommand("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PAIRPATH_DATA_DIR=" +
                 (dir / "data").string() + " " + PAIRPATH_BIN + " --screenshot " + png.string() +
                 " --after 0 --size 360x640");
  EXPECT_EQ(r.code, 0) << r.output;
  ASSERT_TRUE(fs::exists(png));
  // One flat colour packs into a few hundred bytes; the boot frame's picture does not.
  EXPECT_GT(fs::file_size(png), 8000u);
  fs::remove_all(dir);
}

TEST(CliTest, BadArgumentsAreRefused) {
  EXPECT_NE(RunCommand(std::string(PAIRPATH_BIN) + " --lang xx").code, 0);
  EXPECT_NE(RunCommand(std::string(PAIRPATH_BIN) + " --size huge").code, 0);
}

}  // namespace
