#include "engine/random.h"

#include <chrono>

#include <fmt/format.h>

namespace pairpath::engine {

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine(
      static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return engine;
}

void Random::Seed(uint64_t seed) {
  Engine().seed(seed);
}

float Random::Value() {
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(Engine());
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive)
    return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive)
    return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Engine());
}

std::string Random::NewId() {
  // Identifiers must not repeat across installs started in the same clock tick, so they come
  // from the system's entropy rather than from the game's clock-seeded source.
  static std::random_device device;
  uint64_t hi = (static_cast<uint64_t>(device()) << 32) | device();
  uint64_t lo = (static_cast<uint64_t>(device()) << 32) | device();
  return fmt::format("{:016x}{:016x}", hi, lo);
}

}  // namespace pairpath::engine
