#include "scenes/registry.h"

#include "embedded/pp_demo_notes.h"
#include "engine/resources.h"
#include "scenes/app_scenes.h"
#include "scenes/boot_scene.h"

namespace pairpath::scenes {

void RegisterScenes(engine::SceneManager& scenes) {
  engine::Resources::Register("demo_notes", pp_demo_notes());
  RegisterAppScenes(scenes);
  // The engine's showcase, reached by name from the tour and by developers.
  scenes.Register("DemoBoot", 10, BuildBoot);
  scenes.Register("Demo", 11, BuildDemo);
  scenes.Register("Demo2", 12, BuildDemo2);
  scenes.Register("GameBench", 13, BuildGameBench);
}

}  // namespace pairpath::scenes
