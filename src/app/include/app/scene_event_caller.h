#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"

namespace pairpath {

// Lets a scene fire a list of actions it configured with one call.
class SceneEventCaller : public engine::Component {
 public:
  std::vector<std::function<void()>> actions;

  void Call();
};

}  // namespace pairpath
