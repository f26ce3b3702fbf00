#pragma once

#include <functional>
#include <memory>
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
  // Only rows [firstRow, firstRow + rows) of a width × height picture: a large picture painted
  // band by band keeps its working pixels in the processor's cache. Drawing outside the band is
  // passed over; Width() and Height() are still the whole picture's.
  Canvas(int width, int height, int firstRow, int rows);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return w_; }
  int Height() const { return h_; }
  int FirstRow() const { return top_; }
  int RowCount() const { return rows_; }

  void Fill(Color c);
  // Paints the shape with a colour that may vary over the picture (paint(p) per pixel).
  void Draw(const Sdf& shape, const std::function<Color(Vec2)>& paint, float feather = 1.0f);
  void Draw(const Sdf& shape, Color c, float feather = 1.0f);
  // A soft shadow or glow: coverage falls off over `blur` pixels outside the shape.
  void Glow(const Sdf& shape, Color c, float blur);
  void VerticalGradient(Color top, Color bottom);
  // Sets every pixel of a row to rowColor(y), y at the row's centre in pixels.
  void Rows(const std::function<Color(float)>& rowColor);
  // Sets every pixel to colour(p), replacing what is there: patterns and fields of light. A
  // pattern whose rows repeat every periodX pixels (a whole number) is painted once a period.
  void Shade(const std::function<Color(Vec2)>& colour, float periodX = 0);

  engine::PictureRef ToPicture(std::string name, bool opaque = false, int border = 0) const;
  // Writes the band's rows, as straight 8-bit RGBA, into a whole picture's pixels; opaque when
  // every pixel is known to be covered.
  void WriteRows(std::vector<uint8_t>& rgba, bool opaque) const;
  // The same for the band's rows alone, into RowCount() rows of Width() pixels.
  void WriteBand(uint8_t* rows, bool opaque) const;

 private:
  void Blend(int x, int y, Color c, float coverage);
  // Calls each(x0, y0, x1, y1, inside) for the blocks of pixels the shape may reach within
  // `reach` pixels of its edge; inside means the whole block lies deeper than `reach` inside.
  template <class Each>
  void ForBlocks(const Sdf& shape, float reach, Each each) const;
  template <class Each>
  void ForBlocksIn(const Sdf& shape, float reach, int x0, int y0, int x1, int y1, int size,
                   Each& each) const;
  float* Row(int y) const { return &px_[size_t(y - top_) * w_ * 4]; }
  // A new canvas is transparent; its pixels are cleared only when something blends onto them, as
  // a picture that starts with a full gradient or pattern never needs the clearing.
  void Unblank() const;
  int w_, h_;
  int top_, rows_;               // the band held
  std::unique_ptr<float[]> px_;  // premultiplied RGBA of the band
  size_t capacity_ = 0;
  mutable bool blank_ = true;
};

// Paints a width × height picture band by band: `paint` runs once per band and draws the whole
// picture, of which the canvas keeps only the band's rows. Besides the picture's own 8-bit pixels
// only one band's working floats exist at a time (an 840 × 1180 card would take 16 MB of them
// whole); the bands join into exactly the picture painted whole.
engine::PictureRef PaintInBands(int width, int height, std::string name, bool opaque,
                                const std::function<void(Canvas&)>& paint, int border = 0);
// The width × height painting as a toWidth × toHeight picture that shows, stretched to
// shownWidth × shownHeight pixels by nearest pixels, exactly what the full painting stretched there
// shows, at a fraction of its memory. A nearest-pixel stretch takes, for each shown pixel i, the
// pixel at (inc / 2 + i * inc) >> 16 (16.16 fixed point, inc = (size << 16) / shown), in x and in
// y. With the picture at the shown size it holds those pixels themselves; one pixel larger, it
// holds them where the stretch of it to the shown size looks. The picture must be at least the
// shown size. Bands with no kept row are not painted.
engine::PictureRef PaintSampled(int width, int height, int toWidth, int toHeight, int shownWidth,
                                int shownHeight, std::string name, bool opaque,
                                const std::function<void(Canvas&)>& paint);

// Distance functions.
Sdf Circle(Vec2 centre, float radius);
Sdf RoundedBox(Vec2 centre, Vec2 halfSize, float radius);
Sdf Ring(Vec2 centre, float radius, float thickness);
Sdf Polygon(Vec2 centre, float radius, int sides, float rotationDegrees);
Sdf Star(Vec2 centre, float outer, float inner, int points, float rotationDegrees);
Sdf Segment(Vec2 a, Vec2 b, float halfWidth);
// A convex polygon with its corners in order (either turning), measured by its edge lines.
Sdf ConvexPolygon(std::vector<Vec2> corners);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);

}  // namespace pairpath::art
