/*
 * Runs real copies of the game as separate processes to check that one data folder serves one copy
 * at a time. A first copy is forked and left playing, and the lock file tells when it holds the
 * folder. Further copies then try the same folder, another one, and the first again after the
 * holder is killed.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "test_support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string output;
};

Result RunCommand(const std::string& command) {
  Result r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p)
    return r;
  char buf[512];
  // Reads to the end before closing, so a talkative command cannot block on a full pipe.
  while (fgets(buf, sizeof buf, p))
    r.output += buf;
  const int status = pclose(p);
  // A command ended by a signal has no exit code and gives -1, like one that could not be started.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The game playing in real time on `data` until it is killed.
pid_t StartGame(const fs::path& data) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("PAIRPATH_DATA_DIR", data.c_str(), 1);
    execl(PAIRPATH_BIN, PAIRPATH_BIN, "--size", "180x320", static_cast<char*>(nullptr));
    // Reached only if execl fails. It ends the child at once, so the copied test program does not
    // run on.
    _exit(127);
  }
  return pid;
}

// True once the game at `pid` holds its data folder (it writes its id into the lock file).
bool WaitUntilHeld(const fs::path& data, pid_t pid) {
  // At most 200 waits of 50 ms, about ten seconds.
  for (int i = 0; i < 200; ++i) {
    std::ifstream in(data / "pairpath.lock");
    std::string id;
    // Comparing the id keeps a file left by another process, or one half written, from counting.
    if (in >> id && id == std::to_string(pid))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(SingleInstanceTest, ASecondCopyOnTheSameDataFolderSaysSoAndExitsWithOne) {
  const pairpath::TempFolder temp;
  const fs::path& dir = temp.Path();
  const fs::path data = dir / "data";
  const pid_t first = StartGame(data);
  ASSERT_GT(first, 0);
  const bool held = WaitUntilHeld(data, first);

  auto second = [&](const fs::path& folder) {
    return RunCommand("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PAIRPATH_DATA_DIR=" +
                      folder.string() + " " + PAIRPATH_BIN + " --screenshot " +
                      (dir / "second.png").string() + " --after 0.2 --size 180x320");
  };
  const Result refused = second(data);
  const Result elsewhere = second(dir / "other-data");
  kill(first, SIGKILL);  // a killed holder lets the folder go too
  int status = 0;
  // Waits until the process is really gone, so the next start cannot meet a holder still dying.
  waitpid(first, &status, 0);
  const Result after = second(data);

  // Checked only now because a failed ASSERT returns at once, which before the kill would leave
  // the first copy running.
  ASSERT_TRUE(held) << "the first copy never took its data folder";
  EXPECT_EQ(refused.code, 1) << refused.output;
  EXPECT_NE(refused.output.find("another copy is already running"), std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find(std::to_string(first)), std::string::npos) << refused.output;
  EXPECT_EQ(elsewhere.code, 0) << "another folder is another game: " << elsewhere.output;
  EXPECT_EQ(after.code, 0) << after.output;
}

}  // namespace
