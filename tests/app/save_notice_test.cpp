/*
 * Brings the settings store into real trouble and checks what the player is told: a lock held by
 * another process, a folder that cannot be made, a damaged file, a full disk and a read-only
 * store. Child processes hold the locks or take on limits and reduced rights, so the test process
 * itself stays unchanged. The cases also check that stored progress survives and that waiting
 * writes are not lost. Locks run on real time, so those cases use RunFor instead of only advancing
 * the app's clock.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "app/main_manager.h"
#include "app/save_notice.h"
#include "app_fixture.h"
#include "engine/settings.h"
#include "scenes/registry.h"

namespace pairpath::testing {
namespace {

namespace fs = std::filesystem;
using Problem = engine::Settings::Problem;

// The notice hangs below the manager and not below a scene's Canvas.
constexpr const char* kPanel = "MainManager/SaveNotice/Panel";
constexpr const char* kMessage = "MainManager/SaveNotice/Panel/Message";

class SaveNoticeTest : public AppTest {
 protected:
  fs::path Store() const { return dir / "settings.sqlite3"; }
  // Progress as an earlier run left it.
  void WriteProgress() const {
    engine::Settings s(Store());
    s.SetInt("StageClearSaveMin0", 3);
    s.SetInt("StageClearSaveMin1", 1);
    s.SetInt("HaveTicketSave", 10);
    ASSERT_TRUE(s.Flush());
  }
  // Runs frames for `seconds` of real time, so the store's writer can work meanwhile.
  void RunFor(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      app->Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // The notice shows the text for `jap`/`other` in the device's language.
  void ExpectNotice(const std::pair<std::string, std::string>& text, bool jap) {
    ASSERT_TRUE(driver().IsActive(kPanel));
    EXPECT_EQ(driver().TextOf(kMessage), jap ? text.first : text.second);
  }
  // Shown briefly, then gone for the rest of the run even if the trouble goes on.
  void ExpectGoneForGood() {
    app->Advance(8);
    EXPECT_FALSE(driver().IsActive(kPanel));
    // The tap changes a setting and so causes another write, which gives a lasting problem the
    // chance to show up again.
    driver().Tap("Canvas/SoundEffects");
    app->Advance(1);
    EXPECT_FALSE(driver().IsActive(kPanel)) << "told once per run";
  }
};

TEST_F(SaveNoticeTest, AStoreLockedAtStartShowsLoadingAndThenTheRealProgress) {
  WriteProgress();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    sqlite3* db = nullptr;
    // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first access.
    if (sqlite3_open(Store().c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
      _exit(3);
    const char held = 1;
    if (write(fds[1], &held, 1) != 1)
      _exit(4);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // _exit skips the exit handlers and the fixture's TearDown, which would otherwise remove the
    // folder the parent is still using.
    _exit(0);  // the lock goes with the process
  }
  char held = 0;
  // Blocks until the child reports that it has the lock, so Boot is sure to meet a locked store.
  ASSERT_EQ(read(fds[0], &held, 1), 1);
  close(fds[0]);
  close(fds[1]);

  Boot();
  // The title opens without waiting for the store. Start stays hidden until the progress is read,
  // so nobody can play on from default values.
  EXPECT_TRUE(driver().IsActive("Canvas/ProgressLoading"));
  EXPECT_FALSE(driver().IsActive("Canvas/Start"));
  EXPECT_FALSE(MainManager::ProgressReady());
  int status = 0;
  waitpid(holder, &status, 0);
  RunFor(1.0);
  ASSERT_TRUE(MainManager::ProgressReady());
  EXPECT_FALSE(driver().IsActive("Canvas/ProgressLoading"));
  EXPECT_TRUE(driver().IsActive("Canvas/Start"));
  CurrentSelection().gameMode = GameMode::normal66;
  EXPECT_EQ(SaveData::GetStageState(0), StageState::PerfectClear) << "not replaced by defaults";
  EXPECT_EQ(SaveData::HaveTicket(), 10);
  CurrentSelection().gameMode = GameMode::normal88;
  // WriteProgress stored nothing for the 8×8 mode, so this Select comes from start-up, which had
  // to wait until the store could be read.
  EXPECT_EQ(SaveData::GetStageState(0), StageState::Select) << "start-up ran on the real values";
  EXPECT_FALSE(driver().IsActive(kPanel)) << "a short lock is no trouble to tell";
  app.reset();
  engine::Settings after(Store());
  EXPECT_EQ(after.GetInt("StageClearSaveMin0"), 3);
  EXPECT_EQ(after.GetInt("StageClearSave0"), 1);
  // A locked file must not be taken for a damaged one and moved away.
  EXPECT_TRUE(after.MovedAside().empty());
}

// A lock held past the busy timeout mid-session: told, and the waiting write still lands.
TEST_F(SaveNoticeTest, ALockHeldTooLongMidSessionIsToldAndTheWriteLandsAfterIt) {
  Boot();
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open(Store().c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
      _exit(3);
    // The file appears only after the lock is taken, and the parent waits for it, for at most 200
    // × 10 ms = 2 s.
    std::ofstream(dir / "held") << "1";
    std::this_thread::sleep_for(std::chrono::milliseconds(6500));
    _exit(0);
  }
  for (int i = 0; i < 200 && !fs::exists(dir / "held"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(driver().Tap("Canvas/SoundEffects"));
  const int se = SaveData::Store().GetInt("SE", -1);
  // The child holds the lock for 6.5 s, so after these 5.6 s it is still there when the notice is
  // checked.
  RunFor(5.6);
  ExpectNotice(SaveNotice::CannotSaveText(Problem::Locked), false);
  int status = 0;
  waitpid(holder, &status, 0);
  ASSERT_TRUE(SaveData::Store().WaitStored(std::chrono::seconds(10)));
  // The two reads use different defaults, -1 and -2, so a key missing in both places cannot pass
  // as equal.
  EXPECT_EQ(engine::Settings(Store()).GetInt("SE", -2), se) << "the queued write was lost";
}

TEST_F(SaveNoticeTest, AFolderThatCannotBeUsedIsToldInTheDevicesLanguage) {
  for (const char* locale : {"ja_JP.UTF-8", "en_US.UTF-8"}) {
    SCOPED_TRACE(locale);
    // The notice is told once per run, so each language needs an app of its own.
    app = std::make_unique<platform::HeadlessApp>();
    scenes::RegisterScenes(app->World().Scenes());
    app->World().GetDevice().SetLanguageOverride(locale);
    std::ofstream(dir / "blocker") << "x";
    // `blocker` is a regular file, so no folder can be made below it. This holds for root too,
    // whom permission bits would not stop.
    setenv("PAIRPATH_DATA_DIR", (dir / "blocker" / "sub").c_str(), 1);
    Boot();
    app->Step(2);
    ExpectNotice(SaveNotice::CannotSaveText(Problem::NoFolder), locale[0] == 'j');
    ExpectGoneForGood();
    app.reset();
    setenv("PAIRPATH_DATA_DIR", dir.c_str(), 1);
  }
}

TEST_F(SaveNoticeTest, ADamagedStoreSetAsideIsToldWithWhereTheCopyIs) {
  // The text is in place before the app first opens the store, and it lacks the header of an
  // SQLite file.
  std::ofstream(Store()) << "this is not a database, only some text";
  Boot();
  app->Step(2);
  const fs::path copy = SaveData::Store().MovedAside();
  ASSERT_FALSE(copy.empty());
  ExpectNotice(SaveNotice::SetAsideText(copy), false);
  EXPECT_NE(driver().TextOf(kMessage).find(copy.filename().string()), std::string::npos);
  driver().Tap(kPanel);
  app->Step(1);
  EXPECT_FALSE(driver().IsActive(kPanel)) << "a tap closes it";
}

// Runs `body` in a child process and returns its exit status (-1 when it did not exit).
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid < 0)
    return -1;
  // A failed expectation in the child does not reach the parent's result, so `body` has to report
  // through its return value.
  if (pid == 0)
    _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A disk that fills up mid-session, shown by a file size limit.
TEST_F(SaveNoticeTest, AFullDiskIsTold) {
  const int status = InChild([&] {
    Boot();
    if (driver().IsActive(kPanel))
      return 1;
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write fail with an error that the store can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The limit is set after Boot, so the start-up writes still succeed and only the tap's write
    // fails.
    limit.rlim_cur = 1;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
      return 10;
    driver().Tap("Canvas/SoundEffects");
    app->Step(2);
    if (!driver().IsActive(kPanel))
      return 2;
    return driver().TextOf(kMessage) == SaveNotice::CannotSaveText(Problem::Full).second ? 0 : 3;
  });
  ASSERT_NE(status, 10) << "no file size limit could be set";
  EXPECT_EQ(status, 0) << "1: told too early, 2: not told, 3: told something else";
}

// A store the player may read but not write: as root, only a child that gave its rights up.
TEST_F(SaveNoticeTest, AReadOnlyStoreIsTold) {
  WriteProgress();
  ASSERT_EQ(chmod(Store().c_str(), 0444), 0);
  // SQLite needs to create a journal beside the store, so the folder is closed to writing as well
  // as the file.
  ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  const int status = InChild([&] {
    // Root ignores permission bits, so its rights are given up. The group goes first, because
    // after setuid the process may no longer change it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
      return 10;
    if (access(Store().c_str(), W_OK) == 0)
      return 11;
    Boot();
    app->Step(2);
    if (!driver().IsActive(kPanel))
      return 2;
    if (driver().TextOf(kMessage) != SaveNotice::CannotSaveText(Problem::ReadOnly).second)
      return 3;
    CurrentSelection().gameMode = GameMode::normal66;
    return SaveData::GetStageState(0) == StageState::PerfectClear ? 0 : 4;
  });
  // The rights come back before the skip and the check below, so the temporary folder can be
  // removed in either case.
  chmod(dir.c_str(), 0700);
  chmod(Store().c_str(), 0644);
  if (status == 11)
    GTEST_SKIP() << "this user can write any file";
  EXPECT_EQ(status, 0) << "2: not told, 3: told something else, 4: progress not read";
}

}  // namespace
}  // namespace pairpath::testing
