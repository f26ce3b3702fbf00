#pragma once

#include "engine/component.h"

namespace pairpath::engine {

// Opacity for the node and everything below it.
class Group : public Component {
 public:
  Group() = default;
  explicit Group(float alpha) : alpha(alpha) {}
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
};

}  // namespace pairpath::engine
