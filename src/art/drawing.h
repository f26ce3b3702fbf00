#pragma once

#include <string>

#include "engine/picture.h"

namespace pairpath::art {

// The painters behind the cached pictures: each call paints afresh (for the cache and the bench).
engine::PictureRef DrawTileFace(int kind);  // 1..37
engine::PictureRef DrawBackground(int index, int width, int height, std::string name);

}  // namespace pairpath::art
