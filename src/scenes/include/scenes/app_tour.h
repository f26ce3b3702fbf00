#pragma once

#include <vector>

#include "scenes/tour.h"

namespace pairpath::scenes {

// The walk from the boot scene through the menus into a game and back to the stage select.
void AppSteps(std::vector<TourStep>& steps);

// Loads a scene by name, directly.
std::function<bool(engine::Driver&, std::string&)> LoadStep(std::string scene);

}  // namespace pairpath::scenes
