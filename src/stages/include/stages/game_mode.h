#pragma once

#include <cstdint>
#include <string>

namespace pairpath {

// Stored and passed as its integer value.
enum class GameMode : int32_t { normal66 = 0, normal88 = 1, block77 = 2 };

inline constexpr int32_t kGameModeCount = 3;

// "M", "B", "S"; empty for a value outside the modes.
std::string GetTypeTag(GameMode gameMode);

// The current mode and selected stage. The app manager's members refer to this one object, so the
// stage tables, the save keys and the developer tool all read the same state without the engine.
struct Selection {
  GameMode gameMode = GameMode::normal66;
  int32_t nowSelectStage = 0;
};

Selection& CurrentSelection();

}  // namespace pairpath
