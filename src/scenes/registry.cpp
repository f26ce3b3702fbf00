#include "scenes/registry.h"

#include "scenes/app_scenes.h"

namespace pairpath::scenes {

void RegisterScenes(engine::SceneManager& scenes) {
  RegisterAppScenes(scenes);
  // The game screen erasing and undoing by itself, for frame measurements.
  scenes.Register("GameBench", 13, BuildGameBench);
}

}  // namespace pairpath::scenes
