#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/math.h"

namespace pairpath::engine {

// Receives the press and the release of a touch that started on its node. The release goes to the
// node that was pressed, wherever the pointer is when it lifts.
class PointerHandler : public Component {
 public:
  PointerHandler() = default;
  explicit PointerHandler(std::function<void()> onPointerUp)
      : onPointerUp(std::move(onPointerUp)) {}
  std::function<void()> onPointerDown;
  std::function<void()> onPointerUp;
};

}  // namespace pairpath::engine
