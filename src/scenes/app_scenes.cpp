/*
 * Registers the six scenes by name, index and build function; the functions are passed on here,
 * not called, and each index is distinct.
 */
#include "scenes/app_scenes.h"

#include "scenes/registry.h"

namespace pairpath::scenes {

void RegisterAppScenes(engine::SceneManager& scenes) {
  scenes.Register("Boot", kBootIndex, BuildAppBoot);
  scenes.Register("Title", 1, BuildTitle);
  scenes.Register("StageTypeSelect", 2, BuildStageTypeSelect);
  scenes.Register("StageSelect", 3, BuildStageSelect);
  scenes.Register("Game", 4, BuildGame);
  scenes.Register("Shop", 5, BuildShop);
}

}  // namespace pairpath::scenes
