#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/image.h"

namespace pairpath {

// Shows the selected background on a screen's images: when the screen starts, again on
// UpdateLayout after the selection changed, and on the frame after the window changed size (the
// pictures are held at the size they show).
class BackGroundManager : public engine::Component {
 public:
  std::vector<engine::Image*> images;

  void UpdateLayout();

  // Puts a manager for `image` on the image's node: the one call a screen needs.
  static BackGroundManager* AttachTo(engine::Image* image);

 protected:
  // Before the screen's first frame is drawn, so no frame shows the wrong picture.
  void Awake() override;
  void Update(float deltaTime) override;
  void OnDestroy() override;

 private:
  int resizeListener_ = 0;
  bool resized_ = false;
};

}  // namespace pairpath
