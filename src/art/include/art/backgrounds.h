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
// The full picture at the design size, 1080 × 1920; opaque. The last few drawn are kept.
PictureRef Background(int index);
// The same picture at 216 × 384 (a fifth), for the shop's list; each kept once drawn.
PictureRef BackgroundThumbnail(int index);
// The name the shop shows, in Japanese or in English.
std::string_view BackgroundName(int index, bool japanese);

inline constexpr int kBackgroundWidth = 1080;
inline constexpr int kBackgroundHeight = 1920;
inline constexpr int kThumbnailWidth = 216;
inline constexpr int kThumbnailHeight = 384;

}  // namespace pairpath::art
