#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace pairpath {

// Calls body(i) for every i below count on `jobs` threads (the caller's among them), each index
// once, in no particular order. The body must not throw.
template <typename Body>
void ParallelFor(size_t count, int jobs, Body&& body) {
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next++; i < count; i = next++)
      body(i);
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  jobs = 1;  // a build without threads: the caller's thread does it all
#endif
  std::vector<std::thread> threads;
  for (int j = 1; j < std::max(1, jobs); ++j)
    threads.emplace_back(worker);
  worker();
  for (auto& t : threads)
    t.join();
}

}  // namespace pairpath
