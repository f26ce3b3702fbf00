#pragma once

#include <string>

#include "program/run_program.h"

namespace pairpath {

// Walks every screen of the program on the offscreen driver and writes one PNG per step into dir.
// Returns the process exit code: 0, or 1 when a step could not be reached.
int RunTour(const Program& program, const std::string& dir, const std::string& lang, int width,
            int height);

}  // namespace pairpath
