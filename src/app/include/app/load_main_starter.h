#pragma once

#include "engine/component.h"

namespace pairpath {

// In every scene but the boot scene: a scene opened first (during development) goes back to the
// boot scene, so the app manager and the sound player exist before anything needs them.
class LoadMainStarter : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace pairpath
