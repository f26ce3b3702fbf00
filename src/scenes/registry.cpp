#include "scenes/registry.h"

#include "scenes/app_scenes.h"

namespace pairpath::scenes {

void RegisterScenes(engine::SceneManager& scenes) {
  RegisterAppScenes(scenes);
}

}  // namespace pairpath::scenes
