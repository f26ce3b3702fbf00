#pragma once

#include <memory>

#include "engine/device.h"

namespace pairpath::platform {

// Browser build: the network state as the browser reports it, addresses opened in a new tab, and
// the state of the data folder's copy in IndexedDB (web_storage.js).
std::unique_ptr<engine::DeviceServices> MakeBrowserServices();

}  // namespace pairpath::platform
