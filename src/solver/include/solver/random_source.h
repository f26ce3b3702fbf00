#pragma once

#include <cstdint>
#include <random>

namespace pairpath {

// A uniform pseudo-random source. Each thread has its own (see CreateStageUtil::Random), seeded
// from the clock unless Seed is called, so generator threads never share state and a fixed seed
// gives the same boards again, under any C++ library: the engine's output sequence is fixed by
// the language, and Range is written out here rather than left to std::uniform_int_distribution.
class RandomSource {
 public:
  RandomSource();
  explicit RandomSource(uint64_t seed) : engine_(seed) {}

  void Seed(uint64_t seed) { engine_.seed(seed); }
  // A uniformly distributed integer n with min <= n <= max: the engine's output x, redrawn
  // while below 2^64 mod (max - min + 1), gives min + x mod (max - min + 1). Throws
  // std::invalid_argument when min > max.
  int32_t Range(int32_t min, int32_t max);

 private:
  std::mt19937_64 engine_;
};

}  // namespace pairpath
