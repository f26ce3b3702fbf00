#pragma once

#include <vector>

#include "scenes/tour.h"

namespace pairpath::scenes {

// The banner strip over a menu, the interstitial with its close control, and its closing. The
// walk counts as online, whatever the machine's network, so the pictures are always the same.
void AdvertSteps(std::vector<TourStep>& steps);

}  // namespace pairpath::scenes
