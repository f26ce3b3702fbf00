#pragma once

#include "engine/node.h"

namespace pairpath::scenes {

// The notice that tells the player about saving trouble, under `parent` (a node that survives
// loads and draws above the screens).
void AddSaveNotice(engine::Node* parent);

}  // namespace pairpath::scenes
