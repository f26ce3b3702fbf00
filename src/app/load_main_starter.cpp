/*
 * Loads the scene at build index 0 when another scene is active and no MainManager exists.
 */
#include "app/load_main_starter.h"

#include "app/main_manager.h"
#include "engine/world.h"

namespace pairpath {

void LoadMainStarter::Awake() {
  engine::SceneManager& scenes = world().Scenes();
  if (!MainManager::instance && scenes.Active().buildIndex != 0)
    scenes.LoadScene(0);
}

}  // namespace pairpath
