#pragma once

#include <string_view>

#include "stages/game_mode.h"

namespace pairpath {

// The shipped stage table of a mode: one stage string per line.
std::string_view EmbeddedStageTable(GameMode mode);
// The shipped answer text of a mode.
std::string_view EmbeddedAnswerText(GameMode mode);

}  // namespace pairpath
