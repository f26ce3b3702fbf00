#include "engine/random.h"

#include <chrono>

#include <fmt/format.h>

namespace pairpath::engine {

namespace {

// The standard distributions may differ between C++ libraries; these draws are written out so
// that a seed gives the same values on every platform.
uint64_t Below(uint64_t span) {
  // Outputs under 2^64 mod span would favour the low residues.
  const uint64_t biased = (0 - span) % span;
  uint64_t x = Random::Engine()();
  while (x < biased)
    x = Random::Engine()();
  return x % span;
}

// The top 24 bits, so every value is exact in a float and below 1.
float Unit() {
  return static_cast<float>(Random::Engine()() >> 40) * 0x1.0p-24f;
}

}  // namespace

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine(
      static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return engine;
}

void Random::Seed(uint64_t seed) {
  Engine().seed(seed);
}

float Random::Value() {
  return Unit();
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive)
    return minInclusive;
  const auto span = static_cast<uint64_t>(int64_t{maxExclusive} - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Below(span)));
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive)
    return minInclusive;
  return minInclusive + (maxInclusive - minInclusive) * Unit();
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
