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
  return std::uniform_int_distribution<int32_t>(min, max)(engine_);
}

}  // namespace pairpath
