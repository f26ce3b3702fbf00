#pragma once

#include <cstdint>
#include <vector>

namespace pairpath::platform {

// Screen pixels from (x0, y0) up to, not including, (x1, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  int64_t Area() const { return Empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
  bool Intersects(const PixelRect& o) const {
    return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  bool Contains(const PixelRect& o) const {
    return o.Empty() || (x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1);
  }
  PixelRect Cut(const PixelRect& o) const;
  PixelRect Join(const PixelRect& o) const;
  bool operator==(const PixelRect&) const = default;
};

// One drawn thing of a frame, in drawing order.
struct Layer {
  uint64_t look = 0;  // everything that decides its pixels
  PixelRect bounds;   // every pixel it may touch
  // Drawn cut to any rectangle, it gives there the pixels it gives drawn whole. A stretched or
  // turned picture may sample differently at a cut, so a region that touches it takes it whole.
  bool cutSafe = true;
};

// The parts of `area` whose pixels may differ between two frames, as few rectangles that do not
// overlap; drawing the new frame there, over the old one, gives the new frame. False when that
// would be most of the area, which is then better drawn whole.
bool ChangedRegions(const std::vector<Layer>& before, const std::vector<Layer>& after,
                    const PixelRect& area, std::vector<PixelRect>& out);

}  // namespace pairpath::platform
