#pragma once

#include <optional>

#include "engine/device.h"

namespace pairpath::services {

// Whether the device is online, as the advert services see it: the device's own answer, unless a
// test or the tour has fixed it.
engine::Reachability CurrentReachability();
bool Online();
// nullopt gives the device's answer again.
void OverrideReachability(std::optional<engine::Reachability> reachability);

}  // namespace pairpath::services
