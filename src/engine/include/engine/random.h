#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace pairpath::engine {

// One uniform source for the game, seeded from the clock at start.
class Random {
 public:
  static void Seed(uint64_t seed);
  static float Value();                                  // [0, 1)
  static int Range(int minInclusive, int maxExclusive);  // minInclusive when the range is empty
  static float Range(float minInclusive, float maxInclusive);
  // 128 random bits as 32 lowercase hex digits.
  static std::string NewId();
  static std::mt19937_64& Engine();
};

}  // namespace pairpath::engine
