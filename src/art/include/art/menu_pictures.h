#pragma once

#include "engine/picture.h"

namespace pairpath::art {

using engine::PictureRef;

// White symbols on a transparent ground, to be tinted; each made once on first use.
enum class Glyph { Lock, Check, Star, Play, ArrowLeft, ArrowRight, Home };
PictureRef MenuGlyph(Glyph glyph);

// The rounded, raised face of a stage button: white with a darker lip at the bottom; tint it.
PictureRef StageButtonFace();
// A thin rounded bar for progress meters; stretchable, white; tint it.
PictureRef MeterBar();

}  // namespace pairpath::art
