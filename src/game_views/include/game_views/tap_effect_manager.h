#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/template.h"

namespace pairpath {

// A short, light trail behind the finger: soft dots that shrink and fade.
class TouchTrail : public engine::Component {
 public:
  engine::Color color = engine::Color(1, 1, 1, 0.75f);
  float life = 0.3f;   // seconds a dot lasts
  float spacing = 14;  // design units between dots
  float dotSize = 46;
  int maxDots = 24;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update(float deltaTime) override;

 private:
  void Emit(engine::Vec2 at);
  struct Dot {
    engine::Image* image;
    float age;
  };
  std::vector<Dot> dots_;
  engine::Vec2 last_;
  bool down_ = false;
  int listener_ = 0;
};

// Holds the touch-trail effect of a screen: made from its template under `parent` when the screen
// starts. Its own per-frame step does nothing; the trail moves itself.
class TapEffectManager : public engine::Component {
 public:
  engine::Template<engine::Node> effectTemplate;
  engine::Node* instance = nullptr;
  engine::Node* parent = nullptr;
  engine::Node* instanceTrans = nullptr;
  TouchTrail* instanceTrail = nullptr;

 protected:
  void Awake() override;
  void Update(float deltaTime) override;
};

}  // namespace pairpath
