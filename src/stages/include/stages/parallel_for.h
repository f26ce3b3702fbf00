#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace pairpath {

// Starts up to `extra` threads running `worker` and returns them; they join when the vector goes.
// A thread the system refuses to start is left out: the work loops share one index, so the
// threads that did start (and the caller's) still cover every item.
template <typename Worker>
std::vector<std::jthread> StartWorkers(int extra, Worker& worker) {
  std::vector<std::jthread> threads;
  threads.reserve(static_cast<size_t>(std::max(0, extra)));
  for (int j = 0; j < extra; ++j) {
    try {
      threads.emplace_back(worker);
    } catch (const std::system_error&) {
      break;
    }
  }
  return threads;
}

// Calls body(i) for every i below count on `jobs` threads (the caller's among them), each index
// once, in no particular order. The body must not throw.
template <typename Body>
void ParallelFor(size_t count, int jobs, Body&& body) {
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next++; i < count; i = next++)
      body(i);
  };
  auto threads = StartWorkers(std::max(1, jobs) - 1, worker);
  worker();
}

}  // namespace pairpath
