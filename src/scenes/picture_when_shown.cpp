#include "scenes/picture_when_shown.h"

#include "engine/image.h"

namespace pairpath::scenes {

PictureWhenShown::PictureWhenShown(std::function<engine::PictureRef()> paint)
    : painting_(std::async(std::launch::async, std::move(paint)).share()) {}

void PictureWhenShown::OnEnable() {
  auto* image = Get<engine::Image>();
  if (image != nullptr && !image->picture)
    image->picture = painting_.get();
}

}  // namespace pairpath::scenes
