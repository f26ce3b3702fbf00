/*
 * Draws a fading trail of dots behind the pointer. Pointer events place dots through Emit, and
 * TouchTrail's Update ages them and switches off those past their life, which frees them for Emit.
 * The manager only creates the effect once, at Awake.
 */
#include "game_views/tap_effect_manager.h"

#include <algorithm>

#include "engine/world.h"

namespace pairpath {

void TouchTrail::OnEnable() {
  // The handler captures this, so OnDisable has to disconnect it with the stored id.
  listener_ =
      world().GetInput().pointer.Connect([this](engine::PointerPhase phase, engine::Vec2 p) {
        switch (phase) {
          case engine::PointerPhase::Down:
            down_ = true;
            last_ = p;
            Emit(p);
            break;
          case engine::PointerPhase::Move:
            if (!down_)
              break;
            // Fill the gap of a fast swipe, a few dots at most.
            for (int i = 0; i < 4 && engine::Distance(last_, p) >= spacing; ++i) {
              // With spacing 14, a move of 50 sets dots at 14, 28 and 42, and the remaining 8
              // counts towards the next move. A move of 100 stops after four dots, at 56.
              const engine::Vec2 d = p - last_;
              last_ = last_ + d * (spacing / d.Length());
              Emit(last_);
            }
            break;
          default:
            down_ = false;
            break;
        }
      });
}

void TouchTrail::OnDisable() {
  world().GetInput().pointer.Disconnect(listener_);
  listener_ = 0;
  down_ = false;
}

// Takes an inactive dot if there is one, else makes a new one, and at maxDots takes over the
// oldest.
void TouchTrail::Emit(engine::Vec2 at) {
  Dot* slot = nullptr;
  for (Dot& d : dots_)
    if (!d.image->node()->ActiveSelf()) {
      slot = &d;
      break;
    }
  if (!slot) {
    if (static_cast<int>(dots_.size()) >= maxDots) {
      slot = &*std::max_element(dots_.begin(), dots_.end(),
                                [](const Dot& a, const Dot& b) { return a.age < b.age; });
    } else {
      engine::Node* n = node()->AddChild("Dot");
      dots_.push_back({n->Add<engine::Image>(), 0});
      // Taken after push_back, which may move the whole vector.
      slot = &dots_.back();
      // Keeps the dots from catching the presses meant for what lies under them.
      slot->image->raycastTarget = false;
    }
  }
  engine::Node* n = slot->image->node();
  slot->age = 0;
  n->size = {dotSize, dotSize};
  n->SetWorldPosition(at);
  n->SetAsLastSibling();
  slot->image->color = color;
  n->SetActive(true);
}

void TouchTrail::Update(float dt) {
  for (Dot& d : dots_) {
    engine::Node* n = d.image->node();
    if (!n->ActiveSelf())
      continue;
    d.age += dt;
    const float t = std::clamp(d.age / life, 0.0f, 1.0f);
    if (t >= 1) {
      n->SetActive(false);
      continue;
    }
    // Opacity falls with the square of the time left and size linearly: halfway through, a dot has
    // a quarter of its opacity and 0.7 of its scale.
    d.image->color = color.WithAlpha(color.a * (1 - t) * (1 - t));
    n->localScale = {1 - 0.6f * t, 1 - 0.6f * t};
  }
}

void TapEffectManager::Awake() {
  // An instance that is already set is kept, so no second trail is made.
  if (!effectTemplate || instance)
    return;
  engine::Node* under = parent ? parent : node();
  instance = engine::Instantiate(effectTemplate, under);
  if (!instance)
    return;
  instanceTrans = instance;
  instanceTrail = instance->GetInChildren<TouchTrail>();
}

void TapEffectManager::Update(float) {}

}  // namespace pairpath
