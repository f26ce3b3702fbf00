#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "engine/log.h"
#include "engine/settings.h"
#include "test_support/temp_folder.h"

namespace pairpath::engine {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  TempDataFolder dir;
  fs::path File() const { return dir.Path() / "settings.sqlite3"; }
  // A store with `n` keys written as another program would leave it.
  void WriteStore(int n) const {
    Settings s(File());
    for (int i = 0; i < n; ++i)
      s.SetInt("k" + std::to_string(i), i);
    ASSERT_TRUE(s.Flush());
  }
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

// It holds the play log's session token: nobody but its owner may read it.
TEST_F(SettingsTest, TheStoreIsReadableByItsOwnerAlone) {
  const auto otherBits = [](const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
    return st.st_mode & 077;
  };
  {
    Settings s(File());
    s.SetString("NCMBSessionToken", "r:secret");
    ASSERT_TRUE(s.Flush());
  }
  EXPECT_EQ(otherBits(File()), 0u);
  // A store made readable by others before is narrowed when it is opened, and stays readable.
  ASSERT_EQ(chmod(File().c_str(), 0644), 0);
  Settings s(File());
  EXPECT_EQ(otherBits(File()), 0u);
  EXPECT_EQ(s.GetString("NCMBSessionToken"), "r:secret");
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
  EXPECT_EQ(s.SaveProblem(), Settings::Problem::NoFolder);
  s.SetInt("HaveTicketSave", 20);
  EXPECT_FALSE(s.Flush());
  EXPECT_EQ(s.GetInt("HaveTicketSave"), 20);
}

// Forks a writer that reports through `report` each value once it is stored, kills it at a
// random moment, and returns the last value it reported (-1 for none) and how it ended.
struct KilledWriter {
  int lastReported = -1;
  int status = 0;
};
KilledWriter RunAndKill(std::mt19937& rng, const std::function<void(int report)>& writer) {
  KilledWriter result;
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "no pipe";
    return result;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "no fork";
    return result;
  }
  if (pid == 0) {
    close(fds[0]);
    writer(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 40000));
  kill(pid, SIGKILL);
  waitpid(pid, &result.status, 0);
  int v;
  while (read(fds[0], &v, sizeof v) == sizeof v)
    result.lastReported = v;
  close(fds[0]);
  return result;
}

// The writer's report of a value it has stored; a writer that cannot report stops.
void Report(int fd, int value) {
  if (::write(fd, &value, sizeof value) != sizeof value)
    _exit(4);
}

// A child writes an increasing counter, flushing each value and then reporting it through a
// pipe; it is killed at a random moment. Every reported value must be on disk, and the store
// must open cleanly.
TEST_F(SettingsTest, AFlushedValueSurvivesTheProcessBeingKilledAtAnyMoment) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 12; ++round) {
    const int last = RunAndKill(rng, [&](int report) {
                       Settings s(File());
                       for (int i = s.GetInt("counter") + 1;; ++i) {
                         s.SetInt("counter", i);
                         s.SetString("text", std::string(static_cast<size_t>(i % 50), 'x'));
                         if (!s.Flush())
                           _exit(3);
                         Report(report, i);
                       }
                     }).lastReported;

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

TEST_F(SettingsTest, IntegersKeepTheirFullWidth) {
  const int64_t big = int64_t{1} << 40;
  {
    Settings s(File());
    s.SetInt64("Big", big);
    s.SetInt64("Small", -5);
    ASSERT_TRUE(s.Flush());
  }
  Settings s(File());
  EXPECT_EQ(s.GetInt64("Big"), big);
  EXPECT_EQ(s.GetInt("Big", 7), 7) << "a value int cannot hold is not cut down";
  EXPECT_EQ(s.GetInt("Small"), -5);
}

// Holds an exclusive lock on the store from another process for `hold`; returns once it is held.
class LockHolder {
 public:
  LockHolder(const fs::path& file, std::chrono::milliseconds hold) {
    int fds[2];
    if (pipe(fds) != 0)
      return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      sqlite3* db = nullptr;
      if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
          sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        _exit(3);
      const char held = 1;
      if (write(fds[1], &held, 1) != 1)
        _exit(4);
      std::this_thread::sleep_for(hold);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(0);
    }
    close(fds[1]);
    char held = 0;
    locked_ = read(fds[0], &held, 1) == 1;
    close(fds[0]);
  }
  ~LockHolder() {
    int status = 0;
    if (pid_ > 0)
      waitpid(pid_, &status, 0);
  }
  bool Locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  bool locked_ = false;
};

TEST_F(SettingsTest, AStoreLockedAtStartIsReadOnceFreeWithThisRunsChangesLaidOver) {
  WriteStore(3);
  {
    LockHolder lock(File(), std::chrono::milliseconds(1500));
    ASSERT_TRUE(lock.Locked());
    Settings s(File(), std::chrono::milliseconds(5000), std::chrono::milliseconds(50));
    EXPECT_TRUE(s.Loading()) << "a locked store is not replaced by defaults";
    EXPECT_TRUE(s.Persistent());
    EXPECT_FALSE(s.HasKey("k2"));
    s.SetInt("k0", 99);
    EXPECT_FALSE(s.Flush()) << "held until the store is read";
    s.SetInt("k1", 55);  // not flushed before the store is read: still this run's value
    for (int i = 0; i < 2000 && s.Loading(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      s.Poll();
    }
    ASSERT_FALSE(s.Loading());
    EXPECT_FALSE(s.AllStored()) << "k1 is not flushed";
    s.Flush();
    ASSERT_TRUE(s.WaitStored(std::chrono::seconds(10)));
    EXPECT_EQ(s.GetInt("k2", -1), 2) << "the player's values, not defaults";
    EXPECT_EQ(s.GetInt("k0", -1), 99);
    EXPECT_EQ(s.GetInt("k1", -1), 55);
    EXPECT_EQ(s.SaveProblem(), Settings::Problem::None);
  }
  EXPECT_TRUE(Siblings("settings.sqlite3.unreadable").empty());
  Settings s(File());
  EXPECT_EQ(s.GetInt("k0", -1), 99);
  EXPECT_EQ(s.GetInt("k1", -1), 55);
  EXPECT_EQ(s.GetInt("k2", -1), 2);
}

// A lock taken mid-session: writes queue behind it in order, each batch whole, and reach the disk
// once it goes; held long enough, it shows as a problem until then.
TEST_F(SettingsTest, WritesBehindALockHeldMidSessionQueueInOrderAndAreAllStored) {
  Settings s(File(), std::chrono::milliseconds(300));
  s.SetInt("x", 0);
  ASSERT_TRUE(s.Flush());
  {
    LockHolder lock(File(), std::chrono::milliseconds(1500));
    ASSERT_TRUE(lock.Locked());
    for (int i = 1; i <= 20; ++i) {
      Settings::Batch batch(s);
      s.SetInt("state", i);
      s.SetInt("tickets", i * 10);
      EXPECT_FALSE(batch.Commit()) << "queued, not waited for";
      s.SetInt("x", i);
      EXPECT_FALSE(s.Flush());
      s.Poll();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    s.Poll();
    EXPECT_EQ(s.SaveProblem(), Settings::Problem::Locked);
    EXPECT_FALSE(s.AllStored());
  }
  ASSERT_TRUE(s.WaitStored(std::chrono::seconds(10)));
  EXPECT_EQ(s.SaveProblem(), Settings::Problem::None);
  Settings other(File());
  EXPECT_EQ(other.GetInt("x", -1), 20) << "the last write is the one kept";
  EXPECT_EQ(other.GetInt("state", -1), 20);
  EXPECT_EQ(other.GetInt("tickets", -1), 200);
}

// A store the player may not read: as root, only a child that gave its rights up can show it.
TEST_F(SettingsTest, AStoreThatCannotBeOpenedForLackOfPermissionIsKept) {
  WriteStore(3);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  ASSERT_EQ(chmod(File().c_str(), 0600), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
      _exit(10);
    if (access(File().c_str(), R_OK) == 0)
      _exit(11);  // the file can be read after all: no permission fault to show
    Settings s(File());
    _exit(s.Persistent() ? 1 : s.MovedAside().empty() ? 0 : 2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 11)
    GTEST_SKIP() << "this user can read any file";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened anyway, 2: moved aside";
  EXPECT_TRUE(Siblings("settings.sqlite3.unreadable").empty());
  EXPECT_EQ(Settings(File()).GetInt("k2", -1), 2);
}

// Runs `body` in a child process and returns its exit status (-1 when it did not exit).
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid < 0)
    return -1;
  if (pid == 0)
    _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A disk that fills up, shown by a file size limit: the write is kept and tried again until it
// fits, and the problem is named meanwhile.
TEST_F(SettingsTest, AFullDiskIsNamedAndTheWriteIsTriedAgainUntilItFits) {
  WriteStore(3);
  const int status = InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t hard = limit.rlim_max;
    limit.rlim_cur = static_cast<rlim_t>(fs::file_size(File()));
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
      return 10;
    Settings s(File());
    s.SetString("big", std::string(64 * 1024, 'x'));
    if (s.Flush())
      return 1;
    if (s.SaveProblem() != Settings::Problem::Full)
      return 2;
    if (s.GetString("big").size() != 64 * 1024)
      return 3;
    limit.rlim_cur = hard;  // room again
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
      return 11;
    if (!s.WaitStored(std::chrono::seconds(10)))
      return 4;
    return s.SaveProblem() == Settings::Problem::None ? 0 : 5;
  });
  ASSERT_NE(status, 10) << "no file size limit could be set";
  EXPECT_EQ(status, 0) << "1: stored anyway, 2: another problem named, 3: the value was lost, "
                          "4: never stored, 5: the problem stayed";
  EXPECT_EQ(Settings(File()).GetString("big").size(), 64u * 1024);
}

// A store the player may read but not write: as root, only a child that gave its rights up.
TEST_F(SettingsTest, AReadOnlyStoreIsReadAndNamedAsReadOnly) {
  WriteStore(3);
  ASSERT_EQ(chmod(File().c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
  const int status = InChild([&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
      return 10;
    if (access(File().c_str(), W_OK) == 0)
      return 11;  // this user may write anyway: nothing to show
    Settings s(File());
    if (s.GetInt("k2", -1) != 2)
      return 1;
    s.SetInt("k0", 7);
    if (s.Flush())
      return 2;
    return s.SaveProblem() == Settings::Problem::ReadOnly ? 0 : 3;
  });
  chmod(dir.Path().c_str(), 0755);
  chmod(File().c_str(), 0644);
  if (status == 11)
    GTEST_SKIP() << "this user can write any file";
  EXPECT_EQ(status, 0) << "1: not read, 2: stored anyway, 3: another problem named";
  EXPECT_EQ(Settings(File()).GetInt("k0", -1), 0);
}

TEST_F(SettingsTest, ADamagedPageIsCorruptionAndTheFileIsMovedAside) {
  WriteStore(400);  // several pages, the table's root among them
  {
    std::fstream f(File(), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4096);  // page 2: the settings table's root
    const std::string garbage(64, '\x5a');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  auto bytes = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string damaged = bytes(File());
  Log::ClearRecent();
  Settings s(File());
  ASSERT_FALSE(s.MovedAside().empty());
  EXPECT_EQ(bytes(s.MovedAside()), damaged) << "kept as it was, for a later rescue";
  EXPECT_TRUE(s.Persistent()) << "a fresh store replaces it";
  EXPECT_FALSE(s.HasKey("k1"));
  EXPECT_FALSE(Log::Contains("not an error")) << "the reason is the one SQLite gave";
}

TEST_F(SettingsTest, ABatchWritesNothingUntilItsOutermostEnd) {
  Settings writer(File());
  auto stored = [&](const char* key) { return Settings(File()).GetInt(key, -1); };
  {
    Settings::Batch outer(writer);
    writer.SetInt("StageClearSaveMin4", 3);
    EXPECT_TRUE(writer.Flush()) << "a flush inside a batch waits for it";
    {
      Settings::Batch inner(writer);
      writer.SetInt("HaveTicketSave", 10);
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_EQ(stored("StageClearSaveMin4"), -1);
    EXPECT_EQ(stored("HaveTicketSave"), -1);
  }
  EXPECT_EQ(stored("StageClearSaveMin4"), 3);
  EXPECT_EQ(stored("HaveTicketSave"), 10);

  Settings::Batch batch(writer);
  writer.SetInt("HaveTicketSave", 20);
  EXPECT_TRUE(batch.Commit());
  EXPECT_EQ(stored("HaveTicketSave"), 20) << "Commit writes at once";
  EXPECT_TRUE(writer.Flush());
}

TEST_F(SettingsTest, ABatchOnAStoreKeptInMemoryReportsThatNothingWasStored) {
  std::ofstream(dir.Path() / "blocker") << "x";
  Settings s(dir.Path() / "blocker" / "settings.sqlite3");
  Settings::Batch batch(s);
  s.SetInt("HaveTicketSave", 20);
  EXPECT_TRUE(s.Flush());
  EXPECT_FALSE(batch.Commit());
  EXPECT_EQ(s.GetInt("HaveTicketSave"), 20);
}

// A stage state and a ticket count written together, by a child killed at a random moment: the
// two must always be found at the same step, never one without the other.
TEST_F(SettingsTest, ABatchedPairSurvivesTheWriterBeingKilledWhole) {
  std::mt19937 rng(6789);
  for (int round = 0; round < 12; ++round) {
    const KilledWriter writer = RunAndKill(rng, [&](int report) {
      Settings s(File());
      for (int i = s.GetInt("state") + 1;; ++i) {
        Settings::Batch batch(s);
        s.SetInt("state", i);
        if (!s.Flush())
          _exit(3);
        s.SetInt("tickets", i * 10);
        if (!s.Flush())
          _exit(3);
        if (!batch.Commit())
          _exit(5);
        Report(report, i);
      }
    });
    EXPECT_TRUE(WIFSIGNALED(writer.status))
        << "round " << round << ": the writer stopped by itself";

    Settings s(File());
    const int state = s.GetInt("state", 0);
    EXPECT_EQ(s.GetInt("tickets", 0), state * 10) << "round " << round << ": half a pair";
    if (writer.lastReported >= 0) {
      EXPECT_GE(state, writer.lastReported) << "round " << round << ": a committed pair was lost";
    }
  }
}

}  // namespace
}  // namespace pairpath::engine
