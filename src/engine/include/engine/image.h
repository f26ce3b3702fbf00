#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/picture.h"

namespace pairpath::engine {

// Draws a picture (or a plain rectangle without one) over the node's size.
class Image : public Component {
 public:
  Image() = default;
  explicit Image(PictureRef picture, Color color = Color::White())
      : picture(std::move(picture)), color(color) {}

  PictureRef picture;
  Color color = Color::White();
  // Set by a Button to show its pressed or disabled state.
  Color stateTint = Color::White();
  bool raycastTarget = true;
  bool preserveAspect = false;
};

}  // namespace pairpath::engine
