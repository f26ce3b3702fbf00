#pragma once

#include <string>

#include "engine/picture.h"

namespace pairpath::art {

// The painters behind the cached pictures: each call paints afresh (for the cache and the bench).
engine::PictureRef DrawTileFace(int kind);  // 1..37
engine::PictureRef DrawClearBanner();
engine::PictureRef DrawRewardRays();
engine::PictureRef DrawBackground(int index, int width, int height, std::string name);
// The painting at paintWidth × paintHeight sampled for a shownWidth × shownHeight place and held at
// width × height (PaintSampled).
engine::PictureRef DrawBackgroundSampled(int index, int paintWidth, int paintHeight, int width,
                                         int height, int shownWidth, int shownHeight,
                                         std::string name);

}  // namespace pairpath::art
