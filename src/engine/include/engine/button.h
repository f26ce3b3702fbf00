#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/math.h"

namespace pairpath::engine {

class Image;

// A tap: pressed and released on the node (or a child of it) calls onClick.
class Button : public Component {
 public:
  Button() = default;
  explicit Button(std::function<void()> onClick) : onClick(std::move(onClick)) {}

  std::function<void()> onClick;
  bool interactable = true;
  Image* target = nullptr;  // tinted for the pressed state; the node's own Image when left empty
  Color normalTint = Color::White();
  Color pressedTint = Color(0.78f, 0.78f, 0.78f, 1);
  Color disabledTint = Color(0.78f, 0.78f, 0.78f, 0.5f);

  // Called by the input system.
  void SetPressed(bool pressed);
  void Click();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update(float deltaTime) override;

 private:
  Image* Target() const;
  void Refresh();
  bool pressed_ = false;
  bool lastInteractable_ = true;
};

}  // namespace pairpath::engine
