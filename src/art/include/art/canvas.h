#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/picture.h"

namespace pairpath::art {

using engine::Color;
using engine::Vec2;

// Signed distance in pixels: negative inside the shape. It may be a bound rather than the exact
// distance, but it must not change faster than the distance does (slope at most 1): the painter
// skips whole blocks of pixels by it.
using Sdf = std::function<float(Vec2)>;

// A small software painter for procedural pictures: shapes given as distance functions, drawn
// anti-aliased and composited over what is there.
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return w_; }
  int Height() const { return h_; }

  void Fill(Color c);
  // Paints the shape with a colour that may vary over the picture (paint(p) per pixel).
  void Draw(const Sdf& shape, const std::function<Color(Vec2)>& paint, float feather = 1.0f);
  void Draw(const Sdf& shape, Color c, float feather = 1.0f) {
    Draw(
        shape, [c](Vec2) { return c; }, feather);
  }
  // A soft shadow or glow: coverage falls off over `blur` pixels outside the shape.
  void Glow(const Sdf& shape, Color c, float blur);
  void VerticalGradient(Color top, Color bottom);
  // Sets every pixel of a row to rowColor(y), y at the row's centre in pixels.
  void Rows(const std::function<Color(float)>& rowColor);
  // Sets every pixel to colour(p), replacing what is there: patterns and fields of light.
  void Shade(const std::function<Color(Vec2)>& colour);
  // Composites colour(p) over every pixel: a veil or a glow that spans the whole picture.
  void Overlay(const std::function<Color(Vec2)>& colour);

  engine::PictureRef ToPicture(std::string name, bool opaque = false, int border = 0) const;

 private:
  void Blend(int x, int y, Color c, float coverage);
  // Calls each(x0, y0, x1, y1, inside) for the blocks of pixels the shape may reach within
  // `reach` pixels of its edge; inside means the whole block lies deeper than `reach` inside.
  template <class Each>
  void ForBlocks(const Sdf& shape, float reach, Each each) const;
  int w_, h_;
  std::vector<float> px_;  // premultiplied RGBA
};

// Distance functions.
Sdf Circle(Vec2 centre, float radius);
Sdf RoundedBox(Vec2 centre, Vec2 halfSize, float radius);
Sdf Ring(Vec2 centre, float radius, float thickness);
Sdf Polygon(Vec2 centre, float radius, int sides, float rotationDegrees);
Sdf Star(Vec2 centre, float outer, float inner, int points, float rotationDegrees);
Sdf Segment(Vec2 a, Vec2 b, float halfWidth);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);

}  // namespace pairpath::art
