// How long the game's frames take while another program holds its store locked for 10 s in the
// middle of a session, with progress written every few frames (the writes queue behind the lock),
// and whether every write is on disk afterwards:  locked_store_frames [--hold SECONDS]
#include <fmt/format.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/save_data.h"
#include "engine/settings.h"
#include "platform/headless_app.h"
#include "scenes/registry.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Another program's exclusive lock on the store for `seconds`; returns its process once held.
pid_t HoldLock(const std::filesystem::path& file, double seconds) {
  // The pipe carries one byte from the child once its exclusive transaction has begun, so the
  // parent's blocking read returns only after the lock is really held.
  int fds[2];
  if (pipe(fds) != 0)
    return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
      _exit(3);
    const char held = 1;
    if (write(fds[1], &held, 1) != 1)
      _exit(4);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // _exit ends the forked copy without running the exit handlers or flushing the stdio buffers
    // it inherited from the parent.
    _exit(0);
  }
  char held = 0;
  if (read(fds[0], &held, 1) != 1)
    return -1;
  close(fds[0]);
  close(fds[1]);
  return pid;
}

// Frame times in milliseconds for one stretch of the run, with the running totals kept as each
// frame is added.
struct Phase {
  explicit Phase(const char* name) : name(name) {}
  const char* name;
  int frames = 0;
  int over50 = 0;
  double longest = 0;
  std::vector<double> times;
  void Add(double ms) {
    ++frames;
    over50 += ms > 50;
    longest = std::max(longest, ms);
    times.push_back(ms);
  }
  // Sorts the samples in place, so their frame order is lost. An even count gives the upper middle
  // value: of 4 samples, index 2, the third smallest.
  double Median() {
    if (times.empty())
      return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace pairpath;
  double hold = 10;
  if (argc == 3 && std::strcmp(argv[1], "--hold") == 0)
    hold = std::atof(argv[2]);
  std::string dir = (std::filesystem::temp_directory_path() / "pairpath-bench-XXXXXX").string();
  if (!mkdtemp(dir.data()))
    return 1;
  // Must be set before the app is built, so that its store opens in the temporary folder.
  setenv("PAIRPATH_DATA_DIR", dir.c_str(), 1);

  Phase before("before the lock"), locked("while locked"), after("after the lock");
  int writes = 0;
  bool stored = false;
  int tickets = 0;
  {
    platform::HeadlessApp app(1.0f / 30);
    scenes::RegisterScenes(app.World().Scenes());
    app.LoadScene(0);
    app.Step(1);
    engine::Settings& store = SaveData::Store();
    pid_t holder = -1;
    const auto start = Clock::now();
    // Two seconds before the lock and two after it: a hold of 10 makes a run of 14 seconds.
    const double total = hold + 4;
    for (int frame = 0;; ++frame) {
      const double at = Ms(Clock::now() - start) / 1000;
      if (at > total)
        break;
      // Runs before t0 is taken, so the wait for the child to get its lock is not counted as frame
      // time.
      if (holder < 0 && at > 2)
        holder = HoldLock(store.File(), hold);
      const auto t0 = Clock::now();
      if (frame % 5 == 0) {
        // A clear's two values, written together, and a switch's one.
        engine::Settings::Batch batch(store);
        SaveData::SetStageState(frame % 800, StageState::PerfectClear);
        // The balance grows by 10 with each write (10, 20, 30), so the last total identifies the
        // last write when the file is read back.
        SaveData::SetHaveTicket(tickets += 10);
        ++writes;
      }
      app.Step(1);
      // The batch has already closed here, so its cost is in the frame's time. With a hold of 10,
      // frames that began before second 12 count as locked once the holder exists.
      const double ms = Ms(Clock::now() - t0);
      (holder < 0 ? before : at < 2 + hold ? locked : after).Add(ms);
      std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
    if (holder > 0)
      waitpid(holder, nullptr, 0);
    stored = store.WaitStored(std::chrono::seconds(10));
  }
  // Opened after the app's block has ended, so the balance is read from the file and not from the
  // session's own store.
  engine::Settings reopened(std::filesystem::path(dir) / "settings.sqlite3");
  const bool allThere = reopened.GetInt("HaveTicketSave") == tickets;
  fmt::print(
      "store locked by another program for {:.1f} s mid-session; {} writes, one every 5 frames\n",
      hold, writes);
  for (Phase* p : {&before, &locked, &after})
    fmt::print("  {:16} {:4} frames, median {:.2f} ms, longest {:.2f} ms, {} over 50 ms\n", p->name,
               p->frames, p->Median(), p->longest, p->over50);
  fmt::print("every write on disk afterwards: {} (balance {} stored, {} written)\n",
             stored && allThere ? "yes" : "NO", reopened.GetInt("HaveTicketSave"), tickets);
  std::filesystem::remove_all(dir);
  return stored && allThere ? 0 : 1;
}
