#pragma once

#include "engine/math.h"
#include "engine/node.h"

namespace pairpath::scenes {

// The sound-effects and music switches side by side, the first centred at `at`; each shows its
// state and stores the choice through the sound manager.
void AddSoundSwitches(engine::Node* parent, engine::Vec2 at);

}  // namespace pairpath::scenes
