#pragma once

#include <functional>
#include <future>

#include "engine/component.h"
#include "engine/picture.h"

namespace pairpath::scenes {

// Gives its node's image a picture painted on a worker, by the time the node is first shown. For
// large pictures that a screen shows only at some moment (the clear banner): painting them as the
// screen is built would hold up the screen, and keeping them for the run holds megabytes while
// other screens show. The worker paints the picture only; the image is set on the main thread.
class PictureWhenShown : public engine::Component {
 public:
  explicit PictureWhenShown(std::function<engine::PictureRef()> paint);

 protected:
  // Waits for the painting when it is not done yet, so the node never shows without it.
  void OnEnable() override;

 private:
  std::shared_future<engine::PictureRef> painting_;
};

}  // namespace pairpath::scenes
