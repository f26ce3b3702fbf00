/*
 * Keeps a button's image tint in step with its state, and enters or removes cameras in the world's
 * list as they are enabled or disabled.
 */
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/world.h"

namespace pairpath::engine {

Image* Button::Target() const {
  return target ? target : Get<Image>();
}

void Button::Refresh() {
  Color tint = !interactable ? disabledTint : pressed_ ? pressedTint : normalTint;
  if (Image* img = Target())
    img->stateTint = tint;
  lastInteractable_ = interactable;
}

void Button::SetPressed(bool pressed) {
  if (pressed && !interactable)
    pressed = false;
  if (pressed_ == pressed)
    return;
  pressed_ = pressed;
  Refresh();
}

void Button::Click() {
  if (interactable && onClick) {
    auto call = onClick;  // the handler may replace onClick
    call();
  }
}

void Button::OnEnable() {
  Refresh();
}

void Button::OnDisable() {
  SetPressed(false);
}

// The interactable field can change without a call, so it is compared each update. Refresh is
// still needed after SetPressed, which returns early if the button wasn't pressed.
void Button::Update(float) {
  if (lastInteractable_ != interactable) {
    if (!interactable)
      SetPressed(false);
    Refresh();
  }
}

void Camera::OnEnable() {
  world().RegisterCamera(this, true);
}
void Camera::OnDisable() {
  world().RegisterCamera(this, false);
}

}  // namespace pairpath::engine
