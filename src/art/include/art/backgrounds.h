#pragma once

#include <string_view>

#include "engine/picture.h"

namespace pairpath::art {

using engine::PictureRef;

// The background collection. Id 0 is the free default; ids run 0..BackgroundCount()-1 and any
// other index wraps into that range. Every background keeps white menu text (with its outline)
// and the board readable: the bands under the titles at the top and the tip line at the bottom
// stay dark, and patterns stay low in contrast.
int BackgroundCount();
// The full picture at the design size, 1080 × 1920; opaque. Shared while held; of the full and
// sized pictures only the one asked for last is kept besides.
PictureRef Background(int index);
// The full picture for a place of shownWidth × shownHeight pixels on screen, held at width ×
// height (the shown size, or larger where the screen stretches it from its own size): a
// nearest-pixel sample of the painting (PaintSampled), so it shows exactly the pixels of the full
// picture stretched there (2 MB on a 540 × 960 screen instead of 8). A size not below the design
// size gives the full picture.
PictureRef BackgroundSized(int index, int width, int height, int shownWidth, int shownHeight);
// The same picture at 216 × 384 (a fifth), for the shop's list; the last dozen or so are kept.
PictureRef BackgroundThumbnail(int index);
// The thumbnail for a place of shownWidth × shownHeight pixels, sampled the same way.
PictureRef BackgroundThumbnailSized(int index, int width, int height, int shownWidth,
                                    int shownHeight);
// The name the shop shows, in Japanese or in English.
std::string_view BackgroundName(int index, bool japanese);

inline constexpr int kBackgroundWidth = 1080;
inline constexpr int kBackgroundHeight = 1920;
inline constexpr int kThumbnailWidth = 216;
inline constexpr int kThumbnailHeight = 384;

}  // namespace pairpath::art
