#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "engine/log.h"
#include "engine/settings.h"
#include "temp_dir.h"

namespace pairpath::engine {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  TempDir dir;
  fs::path File() const { return dir.Path() / "settings.sqlite3"; }
  std::vector<fs::path> Siblings(const std::string& prefix) const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir.Path()))
      if (e.path().filename().string().rfind(prefix, 0) == 0)
        out.push_back(e.path());
    return out;
  }
};

TEST_F(SettingsTest, FlushedValuesSurviveAReopen) {
  {
    Settings s(File());
    EXPECT_TRUE(s.Persistent());
    EXPECT_EQ(s.GetInt("StageClearSaveMin0", 0), 0);
    s.SetInt("StageClearSaveMin0", 3);
    s.SetString("NCMBUserKey", "a1b2");
    s.SetInt("Negative", -7);
    ASSERT_TRUE(s.Flush());
  }
  Settings s(File());
  EXPECT_EQ(s.GetInt("StageClearSaveMin0"), 3);
  EXPECT_EQ(s.GetString("NCMBUserKey"), "a1b2");
  EXPECT_EQ(s.GetInt("Negative"), -7);
  EXPECT_EQ(s.GetString("StageClearSaveMin0", "none"), "none") << "a key holds one kind";
  EXPECT_EQ(s.GetInt("NCMBUserKey", 5), 5);
}

TEST_F(SettingsTest, AnUnflushedWriteIsInMemoryAndGoesOutWithTheNextFlush) {
  Settings writer(File());
  writer.SetInt("HELPKEY", 1);
  EXPECT_EQ(writer.GetInt("HELPKEY"), 1);
  {
    Settings other(File());
    EXPECT_FALSE(other.HasKey("HELPKEY")) << "not on disk before a flush";
  }
  writer.SetInt("HaveTicketSave", 10);
  ASSERT_TRUE(writer.Flush());
  Settings other(File());
  EXPECT_EQ(other.GetInt("HELPKEY"), 1);
  EXPECT_EQ(other.GetInt("HaveTicketSave"), 10);
}

TEST_F(SettingsTest, DeletedKeysAreGoneAfterAFlush) {
  {
    Settings s(File());
    s.SetInt("k", 1);
    s.Flush();
    s.DeleteKey("k");
    s.Flush();
  }
  EXPECT_FALSE(Settings(File()).HasKey("k"));
}

TEST_F(SettingsTest, ACorruptFileIsMovedAsideAndTheGameStartsWithDefaults) {
  for (const std::string& junk : {std::string("this is not a database at all, just some text"),
                                 std::string(4096, '\xff'), std::string()}) {
    {
      std::ofstream f(File(), std::ios::binary);
      f << (junk.empty() ? std::string("SQLite format 3") + std::string(200, '\0') : junk);
    }
    Log::ClearRecent();
    Settings s(File());
    EXPECT_EQ(s.GetInt("StageClearSaveMin0", 0), 0);
    ASSERT_FALSE(s.MovedAside().empty()) << junk.size();
    EXPECT_TRUE(fs::exists(s.MovedAside())) << "kept, never deleted";
    EXPECT_TRUE(Log::Contains("could not be read"));
    s.SetInt("fresh", 1);
    EXPECT_TRUE(s.Flush()) << "a new store works";
    fs::remove(s.MovedAside());
    fs::remove(File());
  }
}

TEST_F(SettingsTest, AFolderThatCannotBeWrittenKeepsValuesInMemory) {
  // A plain file where the folder should be: no one can make the folder, not even root.
  std::ofstream(dir.Path() / "blocker") << "x";
  Log::ClearRecent();
  Settings s(dir.Path() / "blocker" / "sub" / "settings.sqlite3");
  EXPECT_FALSE(s.Persistent());
  EXPECT_TRUE(Log::Contains("in memory only"));
  s.SetInt("HaveTicketSave", 20);
  EXPECT_FALSE(s.Flush());
  EXPECT_EQ(s.GetInt("HaveTicketSave"), 20);
}

// A child writes an increasing counter, flushing each value and then reporting it through a
// pipe; it is killed at a random moment. Every reported value must be on disk, and the store
// must open cleanly.
TEST_F(SettingsTest, AFlushedValueSurvivesTheProcessBeingKilledAtAnyMoment) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 12; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      Settings s(File());
      for (int i = s.GetInt("counter") + 1;; ++i) {
        s.SetInt("counter", i);
        s.SetString("text", std::string(static_cast<size_t>(i % 50), 'x'));
        if (!s.Flush())
          _exit(3);
        if (write(fds[1], &i, sizeof i) != sizeof i)
          _exit(4);
      }
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 40000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    int last = -1, v;
    while (read(fds[0], &v, sizeof v) == sizeof v)
      last = v;
    close(fds[0]);

    Settings s(File());
    EXPECT_TRUE(s.MovedAside().empty()) << "round " << round << ": the store was damaged";
    const int stored = s.GetInt("counter", -1);
    if (last >= 0) {
      EXPECT_GE(stored, last) << "round " << round << ": a flushed value was lost";
      EXPECT_LE(stored, last + 1) << "round " << round;
    }
    EXPECT_EQ(s.GetString("text").size(), static_cast<size_t>(std::max(stored, 0) % 50));
  }
}

}  // namespace
}  // namespace pairpath::engine
