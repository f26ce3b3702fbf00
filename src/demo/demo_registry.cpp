/*
 * Registers the demo's notes and scenes, and opens its store on first use.
 */
#include <filesystem>

#include "demo/demo_scenes.h"
#include "embedded/pp_demo_notes.h"
#include "engine/resources.h"

namespace pairpath::demo {

void RegisterDemoScenes(engine::SceneManager& scenes) {
  engine::Resources::Register("demo_notes", pp_demo_notes());
  scenes.Register("DemoBoot", 0, BuildBoot);
  scenes.Register("Demo", 1, BuildDemo);
  scenes.Register("Demo2", 2, BuildDemo2);
}

engine::Settings& DemoStore() {
  // An empty default path stays empty; otherwise only the file name changes, so /data/player.db
  // would give /data/demo.sqlite3.
  static engine::Settings store([] {
    const std::filesystem::path player = engine::Settings::DefaultPath();
    return player.empty() ? player : player.parent_path() / "demo.sqlite3";
  }());
  return store;
}

}  // namespace pairpath::demo
