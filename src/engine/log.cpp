/*
 * Keeps the latest log lines in memory and passes them on to a file or stderr as the environment
 * chooses. Debug and Warn share one state behind one mutex, and the output is chosen once, at the
 * first line logged.
 */
#include "engine/log.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>

namespace pairpath::engine {

namespace {
constexpr size_t kRecent = 400;

struct State {
  std::mutex mutex;
  std::deque<std::string> recent;
  bool defaultChosen = false;
  std::unique_ptr<std::ofstream> file;
  bool toStderr = false;
};

State& S() {
  static State s;
  return s;
}

// Call with the mutex held. Unset or empty, the variable leaves debug lines in memory only; a file
// that cannot be opened falls back to stderr.
void ChooseDefault(State& s) {
  if (s.defaultChosen)
    return;
  s.defaultChosen = true;
  const char* where = std::getenv("PAIRPATH_LOG");
  if (!where || !*where)
    return;
  if (std::string_view(where) == "stderr") {
    s.toStderr = true;
    return;
  }
  s.file = std::make_unique<std::ofstream>(where, std::ios::app);
  if (!*s.file) {
    s.file.reset();
    s.toStderr = true;
  }
}

void Remember(State& s, std::string_view line) {
  s.recent.emplace_back(line);
  if (s.recent.size() > kRecent)
    s.recent.pop_front();
}

void Emit(State& s, std::string_view line) {
  ChooseDefault(s);
  if (s.file) {
    *s.file << line << '\n';
    // Flushed line by line, so the file is complete up to a crash.
    s.file->flush();
  } else if (s.toStderr) {
    std::cerr << line << '\n';
  }
}
}  // namespace

void Log::Debug(std::string_view line) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  Remember(s, line);
  Emit(s, line);
}

void Log::Warn(std::string_view line) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  Remember(s, line);
  std::cerr << "pairpath: " << line << '\n';
  // Warn does not go through Emit, which would print the line twice when stderr is chosen.
  ChooseDefault(s);
  if (s.file)
    *s.file << line << '\n';
}

std::vector<std::string> Log::Recent() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return {s.recent.begin(), s.recent.end()};
}

bool Log::Contains(std::string_view fragment) {
  // Recent takes the lock and returns a copy, so the lock must not be held here.
  for (const std::string& line : Recent())
    if (line.find(fragment) != std::string::npos)
      return true;
  return false;
}

void Log::ClearRecent() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.recent.clear();
}

}  // namespace pairpath::engine
