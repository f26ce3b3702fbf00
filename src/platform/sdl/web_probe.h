#pragma once

#include "engine/world.h"
#include "platform/sdl_app.h"

namespace pairpath::platform {

// Browser build: makes the running world readable through web_probe.cpp's exported functions.
void ShowToProbe(engine::World& world, const FrameStats& stats);

}  // namespace pairpath::platform
