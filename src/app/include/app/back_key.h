#pragma once

#include <functional>

#include "engine/input.h"

namespace pairpath {

// Esc or the system back key for one screen's controller: listened to from Listen until Stop (or
// the end of this object), so a screen that has gone never hears it. An advert on screen covers
// everything, so a press closes it first and reaches the screen only when none shows.
class BackKey {
 public:
  BackKey() = default;
  BackKey(const BackKey&) = delete;
  BackKey& operator=(const BackKey&) = delete;
  ~BackKey() { Stop(); }

  void Listen(engine::Input& input, std::function<void()> onBack);
  void Stop();

 private:
  engine::Input* input_ = nullptr;
  int id_ = 0;
};

}  // namespace pairpath
