/*
 * Sends log lines to one process-wide sink, or to standard error while none is set.
 */
#include "stages/debug_log.h"

#include <iostream>
#include <mutex>

namespace pairpath {

namespace {
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
std::function<void(std::string_view)>& Sink() {
  static std::function<void(std::string_view)> sink;
  return sink;
}
}  // namespace

void DebugLog(std::string_view line) {
  std::lock_guard lock(SinkMutex());
  if (Sink()) {
    // Runs with the mutex held, so the sink must not call DebugLog itself.
    Sink()(line);
  } else {
    std::cerr << line << '\n';
  }
}

void SetDebugLogSink(std::function<void(std::string_view)> sink) {
  std::lock_guard lock(SinkMutex());
  Sink() = std::move(sink);
}

}  // namespace pairpath
