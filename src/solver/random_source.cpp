#include "solver/random_source.h"

#include <fmt/format.h>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace pairpath {

namespace {

uint64_t ClockSeed() {
  // Threads started in the same tick still get different sequences.
  const auto ticks =
      static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  const auto thread =
      static_cast<uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  return ticks ^ (thread * 0x9E3779B97F4A7C15ull);
}

}  // namespace

RandomSource::RandomSource() : engine_(ClockSeed()) {}

int32_t RandomSource::Range(int32_t min, int32_t max) {
  if (min > max)
    throw std::invalid_argument(fmt::format("random draw from {} to {}: empty range", min, max));
  // The standard distributions may differ between C++ libraries; this draw is ours, so a seed
  // makes the same boards everywhere. Outputs below 2^64 mod span are redrawn, which leaves
  // every residue the same number of outputs.
  const uint64_t span = static_cast<uint64_t>(int64_t{max} - int64_t{min}) + 1;
  const uint64_t biased = (0 - span) % span;
  uint64_t x = engine_();
  while (x < biased)
    x = engine_();
  return static_cast<int32_t>(int64_t{min} + static_cast<int64_t>(x % span));
}

}  // namespace pairpath
