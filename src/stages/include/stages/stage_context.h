#pragma once

#include <array>

#include "stages/game_mode.h"
#include "stages/stage_data.h"

namespace pairpath {

// What the stage tables and the save keys read: the current selection and the loaded answers. The
// program's app context owns one and puts it in place; a tool or test that makes none reads a
// default one made on first use.
struct StageContext {
  Selection selection;
  // In GameMode order.
  std::array<StageData::AnswerSlotData, kGameModeCount> answers;
};

StageContext& CurrentStageContext();
// Puts `context` in place (nullptr: the default) and returns the one it replaces, or nullptr for
// the default. Workers read the selection, so a switch is made before they start.
StageContext* UseStageContext(StageContext* context);

}  // namespace pairpath
