#pragma once

#include "art/backgrounds.h"
#include "engine/picture.h"

namespace pairpath::art {

using engine::PictureRef;

inline constexpr int kTileKinds = 37;

// Every picture is made once on first use and shared afterwards.
PictureRef TileBody();          // the ivory body a face sits on (tinted for hints and blocks)
PictureRef TileFace(int kind);  // 1..37; anything else gives the block face
PictureRef BlockFace();         // a fixed block
PictureRef LineArm();           // white bar from the cell centre to its edge, pointing up; tint it
PictureRef LineCentre();        // white dot at the cell centre
PictureRef ButtonFace();        // rounded, stretchable, white; tint it
PictureRef Panel();             // rounded panel with a soft edge, stretchable
PictureRef Disc();              // plain white disc
PictureRef WhitePixel();

}  // namespace pairpath::art
