#pragma once

#include "platform/sdl_app.h"

namespace pairpath {

// Browser build: lets the page's JavaScript read the running game (web_probe.cpp) for the browser
// test and for measuring frames there.
void ShowToProbe(platform::SdlApp& app);

}  // namespace pairpath
