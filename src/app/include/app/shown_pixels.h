#pragma once

#include <optional>

#include "engine/image.h"

namespace pairpath {

// Where an image shows on screen, in whole pixels.
struct ShownPixels {
  int width = 0, height = 0;  // the place it fills, rounded as the screen rounds it
  // Size and place fall on whole pixels: a picture of this size is drawn pixel for pixel.
  // Otherwise the screen draws a stretched copy of any picture there, so one to be stretched
  // is held a pixel larger each way (see art::PaintSampled).
  bool exact = false;

  int HeldWidth() const { return exact ? width : width + 1; }
  int HeldHeight() const { return exact ? height : height + 1; }
};

// The place an image covers on screen as it stands now: its node's size and world scale at the
// viewport's pixels per design unit. None when there is no screen yet or the image is turned or
// keeps its picture's aspect; a caller then keeps the full picture.
std::optional<ShownPixels> ShownPixelsOf(const engine::Image& image);

}  // namespace pairpath
