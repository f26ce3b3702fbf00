#pragma once

#include <string>

#include "engine/component.h"

namespace pairpath {

// The game screen's controller. The app manager fills the two static fields before it loads the
// screen, so a fresh load always knows which stage to build and in which mode.
class MyGameManager : public engine::Component {
 public:
  // Stage string of the stage to play; empty until the first game starts.
  static std::string StageSource;
  // true opens the stage with its stored answer shown.
  static bool AnswerMode;
};

}  // namespace pairpath
