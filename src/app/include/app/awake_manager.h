#pragma once

#include "engine/component.h"

namespace pairpath {

// In the boot scene: on its first frame, opens the title directly (no fade, no sound).
class AwakeManager : public engine::Component {
 protected:
  void Update(float deltaTime) override;

 private:
  bool done_ = false;
};

}  // namespace pairpath
