#pragma once

#include <cstdint>

namespace pairpath::engine {

struct Time {
  double time = 0;      // game seconds since start, at the start of this frame
  float deltaTime = 0;  // game seconds of this frame, at most maximumDeltaTime
  double realTime = 0;  // wall-clock seconds since start
  int64_t frameCount = 0;
  float maximumDeltaTime = 1.0f / 3;
  int targetFrameRate = 30;
};

}  // namespace pairpath::engine
