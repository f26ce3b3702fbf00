#pragma once

#include <memory>

#include "engine/device.h"

namespace pairpath::platform {

// A Linux desktop: a default route in the kernel's routing table counts as reachable (no packet
// is sent), and addresses go to xdg-open (or $PAIRPATH_URL_OPENER) as one argument, never
// through a shell.
std::unique_ptr<engine::DeviceServices> MakeDesktopServices();

}  // namespace pairpath::platform
