// Start-up and memory of the real program, measured from outside as a player's launch is:
//   startup_bench [--runs N] [--program PATH]
// - the first shown frame: from starting pairpath (offscreen window) to its log line saying the
//   first frame was shown, with an empty data folder (the first launch) and with the folder that
//   launch left (every later launch);
// - the tour's peak resident size, as the operating system counts it for the finished process.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string MakeTempDir() {
  std::string t = (fs::temp_directory_path() / "pairpath-startup-XXXXXX").string();
  return mkdtemp(t.data()) ? t : std::string();
}

// The returned pointers lead into the static list, so they hold only until the next call.
// Inherited settings of the three variables are dropped first, so that each appears once, with the
// value set here.
std::vector<char*> Environment(const std::string& dataDir) {
  static std::vector<std::string> keep;
  keep.clear();
  for (char** e = environ; *e; ++e) {
    const std::string_view v(*e);
    if (!v.starts_with("PAIRPATH_DATA_DIR=") && !v.starts_with("PAIRPATH_LOG=") &&
        !v.starts_with("SDL_VIDEODRIVER="))
      keep.emplace_back(v);
  }
  keep.push_back("PAIRPATH_DATA_DIR=" + dataDir);
  keep.push_back("PAIRPATH_LOG=stderr");
  keep.push_back("SDL_VIDEODRIVER=offscreen");
  std::vector<char*> out;
  // Pointers are taken only once the list is complete: a later push_back could move the strings.
  for (std::string& s : keep)
    out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

struct Child {
  pid_t pid = -1;
  int err = -1;  // read end of its standard error
};

// Starts args[0], used as a path without a PATH search, with its standard error on a pipe and its
// standard output discarded. The pid is -1 on failure.
Child Spawn(const std::vector<std::string>& args, const std::string& dataDir) {
  int fds[2];
  // Close-on-exec keeps the child from inheriting the pipe's own descriptors; the copy made on
  // descriptor 2 does not carry the flag.
  if (pipe2(fds, O_CLOEXEC) != 0)
    return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> env = Environment(dataDir);
  Child c;
  if (posix_spawn(&c.pid, argv[0], &fa, nullptr, argv.data(), env.data()) != 0)
    c.pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  // With the parent's write end closed, read reports the end once the child's side is gone;
  // otherwise it would wait forever.
  close(fds[1]);
  c.err = fds[0];
  return c;
}

// Milliseconds from the start to the first-frame line; negative when it never came.
double FirstFrame(const std::string& program, const std::string& dataDir, double* ownMs) {
  const auto t0 = Clock::now();
  Child c = Spawn({program}, dataDir);
  if (c.pid < 0)
    return -1;
  std::string seen;
  double ms = -1;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(c.err, buf, sizeof buf);
    if (n <= 0)
      break;
    seen.append(buf, static_cast<size_t>(n));
    const size_t at = seen.find("first frame shown ");
    // A read may end mid-line, so the whole text so far is searched, and the number is parsed only
    // once its newline has arrived.
    if (at != std::string::npos && seen.find('\n', at) != std::string::npos) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      *ownMs = std::atof(seen.c_str() + at + 18);
      break;
    }
  }
  kill(c.pid, SIGTERM);
  close(c.err);
  int status = 0;
  // Waiting for the exit ensures that this process is done with the data folder before the caller
  // launches the next one on it or removes it.
  waitpid(c.pid, &status, 0);
  return ms;
}

long TourPeakKb(const std::string& program, const std::string& dataDir) {
  const std::string out = MakeTempDir();
  Child c = Spawn({program, "--tour", out, "--lang", "ja"}, dataDir);
  if (c.pid < 0)
    return -1;
  char buf[4096];
  // Draining the pipe keeps a talkative child from blocking on a full one; the loop ends when the
  // pipe is closed.
  while (read(c.err, buf, sizeof buf) > 0) {
  }
  close(c.err);
  int status = 0;
  rusage use{};
  // wait4 reports the usage of this child; RUSAGE_CHILDREN would mix in the earlier launches.
  wait4(c.pid, &status, 0, &use);
  std::error_code ec;
  fs::remove_all(out, ec);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? use.ru_maxrss : -1;
}

struct Spread {
  double median, min, max;
};

Spread Of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  if (v.empty())
    return {-1, -1, -1};
  // With 9 runs the median is index 4, the true middle; with an even count, say 4, it is index 2,
  // the larger of the two middle values.
  return {v[v.size() / 2], v.front(), v.back()};
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = PAIRPATH_PROGRAM;
  int runs = 9;
  // Options are read in pairs, so a last word without a value is ignored, and an unknown option is
  // skipped with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view a = argv[i];
    if (a == "--runs")
      runs = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--program")
      program = argv[i + 1];
  }

  std::vector<double> first, later, firstOwn, laterOwn;
  for (int r = 0; r < runs; ++r) {
    const std::string data = MakeTempDir();
    double own = 0;
    const double a = FirstFrame(program, data, &own);
    first.push_back(a);
    firstOwn.push_back(own);
    const double b = FirstFrame(program, data, &own);
    later.push_back(b);
    laterOwn.push_back(own);
    std::error_code ec;
    fs::remove_all(data, ec);
    if (a < 0 || b < 0) {
      fmt::print(stderr, "startup_bench: {} showed no first frame\n", program);
      return 1;
    }
  }
  // Each median is taken on its own, so the total and the program's own figure may come from
  // different runs.
  const Spread f = Of(first), l = Of(later), fo = Of(firstOwn), lo = Of(laterOwn);
  fmt::print(
      "first frame shown, first launch:  median {:.1f} ms (min {:.1f}, max {:.1f}); "
      "{:.1f} ms of it after the program was loaded\n",
      f.median, f.min, f.max, fo.median);
  fmt::print(
      "first frame shown, later launch:  median {:.1f} ms (min {:.1f}, max {:.1f}); "
      "{:.1f} ms of it after the program was loaded\n",
      l.median, l.min, l.max, lo.median);

  const std::string data = MakeTempDir();
  const long peak = TourPeakKb(program, data);
  std::error_code ec;
  fs::remove_all(data, ec);
  if (peak < 0) {
    fmt::print(stderr, "startup_bench: the tour failed\n");
    return 1;
  }
  fmt::print("tour peak resident size: {:.1f} MB\n", peak / 1024.0);
  return 0;
}
