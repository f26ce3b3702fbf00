#pragma once

#include <optional>

#include "engine/image.h"

namespace pairpath {

struct PixelSize {
  int width = 0, height = 0;
};

// The whole pixels an image covers on screen as it stands now: its node's size and world scale at
// the viewport's pixels per design unit, placed on whole pixels, not turned. None otherwise (no
// screen yet, a size or place between pixels, a turned or aspect-kept image): a picture painted at
// the size shown then could not show exactly what the full one shows there.
std::optional<PixelSize> ShownPixels(const engine::Image& image);

}  // namespace pairpath
