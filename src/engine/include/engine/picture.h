#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pairpath::engine {

uint64_t NextPictureId();

// An RGBA picture (8 bits per channel, straight alpha, rows top to bottom).
struct Picture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // Borders in pixels (left, top, right, bottom) that keep their size when the picture stretches;
  // all zero stretches the whole picture.
  int border[4] = {0, 0, 0, 0};
  // Pixels per design unit at the picture's border; 1 means a border of 24 px is 24 units wide.
  float borderScale = 1;
  bool opaque = false;  // no pixel is transparent, so it can be drawn without blending
  // Unique per picture made, so a renderer's cache never mistakes a new picture for a freed one.
  uint64_t uid = NextPictureId();

  bool HasBorder() const { return border[0] || border[1] || border[2] || border[3]; }
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

using PictureRef = std::shared_ptr<const Picture>;

}  // namespace pairpath::engine
