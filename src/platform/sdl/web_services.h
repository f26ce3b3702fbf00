#pragma once

#include <memory>

#include "engine/device.h"

namespace pairpath::platform {

// Browser build: the network state as the browser reports it, and addresses opened in a new tab.
std::unique_ptr<engine::DeviceServices> MakeBrowserServices();

}  // namespace pairpath::platform
