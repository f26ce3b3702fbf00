#pragma once

#include <cstdint>
#include <string>

namespace pairpath {

// Stored and passed as its integer value.
enum class GameMode : int32_t { normal66 = 0, normal88 = 1, block77 = 2 };

inline constexpr int32_t kGameModeCount = 3;

// "M", "B", "S"; empty for a value outside the modes.
std::string GetTypeTag(GameMode gameMode);

// The current mode and selected stage, and the stage request the game screen builds from. The app
// manager's members and the game screen's statics refer to the current one (CurrentSelection(),
// held by the stage context in place), so the stage tables, the save keys, the developer tool and
// both screens read the same state.
struct Selection {
  GameMode gameMode = GameMode::normal66;
  int32_t nowSelectStage = 0;
  // Stage string of the stage to play; empty until the first game starts.
  std::string stageSource;
  // true opens the stage with its stored answer shown.
  bool answerMode = true;
};

Selection& CurrentSelection();

}  // namespace pairpath
