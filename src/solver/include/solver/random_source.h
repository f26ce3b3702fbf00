#pragma once

#include <cstdint>
#include <random>

namespace pairpath {

// A uniform pseudo-random source. Each thread has its own (see CreateStageUtil::Random), seeded
// from the clock unless Seed is called, so generator threads never share state and a fixed seed
// gives the same boards again.
class RandomSource {
 public:
  RandomSource();
  explicit RandomSource(uint64_t seed) : engine_(seed) {}

  void Seed(uint64_t seed) { engine_.seed(seed); }
  // A uniformly distributed integer n with min <= n <= max; throws std::invalid_argument when
  // min > max.
  int32_t Range(int32_t min, int32_t max);

  std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace pairpath
