#pragma once

#include <memory>
#include <string_view>

#include "engine/audio.h"
#include "engine/driver.h"
#include "engine/world.h"

namespace pairpath::platform {

// The engine without a window, sound or clock of its own: every frame lasts exactly frameTime.
// Tests build scenes, tap nodes by path, advance time and read what the screen would show.
class HeadlessApp {
 public:
  explicit HeadlessApp(float frameTime = 1.0f / 30, int screenWidth = 1080,
                       int screenHeight = 1920);

  engine::World& World() { return *world_; }
  engine::Driver& Driver() { return driver_; }
  engine::SilentAudio& Audio() { return *audio_; }

  // Shortcuts to the driver.
  bool LoadScene(std::string_view name) { return driver_.LoadScene(name); }
  bool LoadScene(int buildIndex) { return driver_.LoadScene(buildIndex); }
  bool Tap(std::string_view path) { return driver_.Tap(path); }
  void Step(int frames = 1) { driver_.Step(frames); }
  void Advance(float seconds) { driver_.Advance(seconds); }

 private:
  engine::SilentAudio* audio_;
  std::unique_ptr<engine::World> world_;
  engine::Driver driver_;
};

}  // namespace pairpath::platform
