#pragma once

#include <vector>

#include "scenes/tour.h"

namespace pairpath::scenes {

// The walk from the boot scene through the menus into a game and back to the stage select.
void AppSteps(std::vector<TourStep>& steps);

}  // namespace pairpath::scenes
