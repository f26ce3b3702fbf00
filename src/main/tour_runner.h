#pragma once

#include <string>

namespace pairpath {

class SdlAppHolder;

// Walks every screen on the offscreen driver and writes one PNG per step into dir. Returns the
// process exit code: 0, or 1 when a step could not be reached.
int RunTour(const std::string& dir, const std::string& lang, int width, int height);

}  // namespace pairpath
