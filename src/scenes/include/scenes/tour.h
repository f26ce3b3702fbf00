#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/driver.h"

namespace pairpath::scenes {

// One step of the scripted walk through the screens: an action, time to let it play, then what
// must be on screen. The picture is named "NN-<screen>-<step>.png".
struct TourStep {
  std::string screen;
  std::string step;
  // false, with a reason, when the action cannot be done (a button missing, covered, ...).
  std::function<bool(engine::Driver&, std::string& error)> action;
  float waitSeconds = 0.5f;
  std::string expectScene;  // empty: any scene
  std::string expectNode;   // a node that must be active afterwards; empty: none
};

// Tapping a node by its path.
std::function<bool(engine::Driver&, std::string&)> TapStep(std::string path);

// Every screen's steps, in the order the walk takes them. The walk starts at the boot scene.
std::vector<TourStep> TourSteps();

}  // namespace pairpath::scenes
