#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/image.h"

namespace pairpath {

// Shows the selected background on a screen's images: when the screen starts, and again on
// UpdateLayout after the selection changed.
class BackGroundManager : public engine::Component {
 public:
  std::vector<engine::Image*> images;

  void UpdateLayout();

  // Puts a manager for `image` on the image's node: the one call a screen needs.
  static BackGroundManager* AttachTo(engine::Image* image);

 protected:
  // Before the screen's first frame is drawn, so no frame shows the wrong picture.
  void Awake() override;
};

}  // namespace pairpath
