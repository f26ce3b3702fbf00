#pragma once

#include <string>

#include "engine/component.h"
#include "engine/screen_fade.h"

namespace pairpath::demo {

// Scene changes of the demo: cover, load, uncover. Lives as long as the program.
class DemoFlow : public engine::Component {
 public:
  static DemoFlow* instance;
  engine::ScreenFade* fade = nullptr;
  float fadeTime = 0.7f;

  // Ignored while the fade shows; true when the change starts.
  bool SceneChange(const std::string& name);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
};

// On its first frame, loads the first real screen.
class BootStarter : public engine::Component {
 public:
  std::string first = "Demo";

 protected:
  void Update(float) override;

 private:
  bool done_ = false;
};

}  // namespace pairpath::demo
