#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "art/canvas.h"

namespace pairpath::art {

// Draws on a canvas in the background's design units (1080 × 1920, y down) whatever the
// canvas's own size, so one painting serves the full picture and its thumbnail alike.
class BackgroundPainter {
 public:
  BackgroundPainter(Canvas& canvas, uint32_t seed)
      : cv(canvas), s(canvas.Width() / 1080.0f), seed_(seed * 2654435761u + 1) {}

  Canvas& cv;
  const float s;  // pixels per design unit

  Vec2 P(float x, float y) const { return {x * s, y * s}; }
  Vec2 P(Vec2 v) const { return v * s; }
  float L(float v) const { return v * s; }
  // The design point of a pixel point.
  Vec2 D(Vec2 pixel) const { return pixel / s; }

  // Whether a shape within `reach` of design row y lies wholly outside the band being painted;
  // painting such a shape would only be passed over.
  bool Misses(float y, float reach) const {
    return (y + reach) * s < cv.FirstRow() - 2 ||
           (y - reach) * s > cv.FirstRow() + cv.RowCount() + 2;
  }

  // A uniform draw in [0, 1); the sequence is fixed by the seed, so a background never changes.
  float Random() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return (seed_ >> 8) / float(1 << 24);
  }
  float Random(float lo, float hi) { return lo + (hi - lo) * Random(); }

  // Colour stops down the picture: (fraction of the height, colour), fractions increasing.
  void Gradient(std::initializer_list<std::pair<float, Color>> stops);
  // The ground below a curve y = top(x) (design units; the curve's slope must stay below 1).
  template <class Top>
  void Ground(Top top, Color c, float feather = 1.5f) {
    cv.Draw([this, top](Vec2 p) { return (L(top(p.x / s)) - p.y) * 0.7f; }, c, feather);
  }
  // Small soft lights: stars, fireflies, snow.
  void Sparkles(int count, Vec2 from, Vec2 to, float rMin, float rMax, Color c, float aMin,
                float aMax, float glow);

 private:
  uint32_t seed_;
};

// Colour at fraction t of a list of stops.
Color StopColor(const std::vector<std::pair<float, Color>>& stops, float t);

}  // namespace pairpath::art
