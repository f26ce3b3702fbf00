#include "scenes/registry.h"

#include "embedded/pp_demo_notes.h"
#include "engine/resources.h"
#include "scenes/boot_scene.h"

namespace pairpath::scenes {

void RegisterScenes(engine::SceneManager& scenes) {
  engine::Resources::Register("demo_notes", pp_demo_notes());
  scenes.Register("Boot", kBootIndex, BuildBoot);
  scenes.Register("Demo", 1, BuildDemo);
  scenes.Register("Demo2", 2, BuildDemo2);
}

}  // namespace pairpath::scenes
