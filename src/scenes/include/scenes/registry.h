#pragma once

#include "engine/scene_manager.h"

namespace pairpath::scenes {

// Build index 0 is the boot scene; it holds what lives for the whole run and then opens the first
// screen.
inline constexpr int kBootIndex = 0;

// Registers every scene of the program and the text resources they use.
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace pairpath::scenes
