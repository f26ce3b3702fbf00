#pragma once

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/node.h"

namespace pairpath {

// Fits a camera's viewport to a design aspect (9:16 unless set), centred, with bars on two sides.
class AdjustAspect : public engine::Component {
 public:
  static constexpr float Width = 9.0f;
  static constexpr float Height = 16.0f;

  engine::Camera* target = nullptr;  // the camera on the same node when left empty
  float width = 9;
  float height = 16;
  engine::Vec2 oldScreenSize;

  void Reset();

  static void Adjust(engine::Camera* camera, float width, float height);
  static void Adjust(engine::Camera* camera);
  static void Adjust(engine::Node* object, float width, float height);
  static void Adjust(engine::Node* object);
  // The fitted rectangle for a screen, in fractions of it (x, y from the bottom-left).
  static engine::Rect Fit(float width, float height, float screenWidth, float screenHeight);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int resizeListener_ = 0;
};

}  // namespace pairpath
