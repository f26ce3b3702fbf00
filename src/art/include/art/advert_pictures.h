#pragma once

#include "engine/picture.h"

namespace pairpath::art {

using engine::PictureRef;

// What our own adverts promote; each has a banner and a full-screen card. They are painted afresh
// on each call (a card is 4 MB): whoever shows one keeps it as long as it shows.
enum class Promotion { BigBoard, Blocks, Backgrounds };

// 960 × 150: the strip's ground with the illustration at its left; text goes on the right.
PictureRef AdvertBanner(Promotion promotion);
// 840 × 1180: the card's ground with a large illustration in its upper half.
PictureRef AdvertCard(Promotion promotion);
// A white cross on a transparent ground, 128 × 128; tint it.
PictureRef CloseCross();

}  // namespace pairpath::art
