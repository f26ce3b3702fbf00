/*
 * Fades an oversized image in and out and can run a callback once it covers the screen. Cover and
 * Uncover set up a ramp, Update advances it and Apply copies the state to the image; a new ramp
 * replaces the running one and its callback.
 */
#include "engine/screen_fade.h"

#include "engine/image.h"
#include "engine/world.h"

namespace pairpath::engine {

void ScreenFade::Awake() {
  // Large enough to cover any bars too.
  node()->size = {kDesignWidth * 4, kDesignHeight * 4};
  image_ = Get<Image>();
  if (!image_)
    image_ = node()->Add<Image>();
  Apply();
}

void ScreenFade::Apply() {
  if (!image_)
    return;
  image_->color = color.WithAlpha(color.a * alpha_);
  // Blocks taps while it shows, so nothing is pressed under a cover.
  image_->raycastTarget = showing_;
  image_->SetEnabled(alpha_ > 0 || showing_);
}

void ScreenFade::Cover(float seconds, std::function<void()> onCovered) {
  showing_ = true;
  // Starting at the current alpha avoids a jump when a fade is reversed halfway.
  from_ = alpha_;
  to_ = 1;
  duration_ = seconds;
  elapsed_ = 0;
  running_ = true;
  onDone_ = std::move(onCovered);
  // With no duration Update takes t as 1, so the callback runs inside this call.
  if (seconds <= 0)
    Update(0);
  Apply();
}

void ScreenFade::Uncover(float seconds) {
  if (!showing_ && alpha_ <= 0)
    return;
  showing_ = true;
  from_ = alpha_;
  to_ = 0;
  duration_ = seconds;
  elapsed_ = 0;
  running_ = true;
  onDone_ = nullptr;
  if (seconds <= 0)
    Update(0);
  Apply();
}

void ScreenFade::Update(float dt) {
  if (!running_)
    return;
  elapsed_ += dt;
  const float t = duration_ > 0 ? Clamp01(elapsed_ / duration_) : 1;
  alpha_ = Lerp(from_, to_, t);
  if (t >= 1) {
    running_ = false;
    alpha_ = to_;
    if (to_ <= 0)
      showing_ = false;
    Apply();
    if (onDone_) {
      // Moved out first, so the callback may start another fade without its new callback being
      // wiped afterwards.
      auto done = std::move(onDone_);
      onDone_ = nullptr;
      done();
    }
    return;
  }
  Apply();
}

}  // namespace pairpath::engine
