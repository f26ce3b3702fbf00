#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/math.h"

namespace pairpath::engine {

class Image;

// A full-screen cover above everything else. Put it on a node that survives scene loads.
class ScreenFade : public Component {
 public:
  Color color = Color::Black();

  // Covers the screen over `seconds`, then calls onCovered once.
  void Cover(float seconds, std::function<void()> onCovered);
  // Uncovers the screen over `seconds`.
  void Uncover(float seconds);
  // True from the start of a cover until the following uncover has cleared the screen.
  bool IsShowing() const { return showing_; }
  float Opacity() const { return alpha_; }

 protected:
  void Awake() override;
  void Update(float deltaTime) override;

 private:
  void Apply();
  Image* image_ = nullptr;
  float alpha_ = 0;
  float from_ = 0, to_ = 0, duration_ = 0, elapsed_ = 0;
  bool running_ = false;
  bool showing_ = false;
  std::function<void()> onDone_;
};

}  // namespace pairpath::engine
