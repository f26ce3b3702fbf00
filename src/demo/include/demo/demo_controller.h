#pragma once

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/text.h"

namespace pairpath::demo {

// The demo screen: an animation with an end call, a timed sequence, sounds, a flight along a path.
class DemoController : public engine::Component {
 public:
  engine::Animator* hero = nullptr;
  engine::Text* finishedText = nullptr;
  engine::Text* beatText = nullptr;
  engine::Text* kanjiText = nullptr;
  engine::Text* flightText = nullptr;
  engine::Text* musicLabel = nullptr;
  engine::Node* flyFrom = nullptr;
  engine::Node* flyTo = nullptr;

  int finished = 0;
  int flights = 0;

  void Animate();
  void Fly();
  void ToggleMusic();
  void AnimeFinish();

 protected:
  void Start() override;

 private:
  engine::Sequence Beat();
  void Refresh();
};

}  // namespace pairpath::demo
