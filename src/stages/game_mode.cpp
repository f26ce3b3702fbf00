/*
 * Maps a mode to its one-letter tag and hands out the selection held by whichever stage context is
 * in place.
 */
#include "stages/game_mode.h"

#include "stages/stage_context.h"

namespace pairpath {

std::string GetTypeTag(GameMode gameMode) {
  switch (gameMode) {
    case GameMode::normal66:
      return "M";
    case GameMode::normal88:
      return "B";
    case GameMode::block77:
      return "S";
  }
  return "";
}

Selection& CurrentSelection() {
  return CurrentStageContext().selection;
}

}  // namespace pairpath
