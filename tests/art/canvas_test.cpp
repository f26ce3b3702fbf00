/*
 * Checks the canvas that paints distance-field shapes by comparing its faster ways of painting
 * with plain ones. Shapes and glows are held against a formula worked out for each pixel, pictures
 * painted in bands against the same picture painted whole, and a repeated pattern against one
 * shaded everywhere. The first two share one list of shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "art/canvas.h"

namespace pairpath::art {
namespace {

// The feather is the width in pixels of the soft edge, centred on the outline.
struct Case {
  const char* what;
  Sdf shape;
  float feather;
};

// Mixes small, slanted, hollow, combined and oversized shapes with sharp and soft edges, so that
// blocks fall inside, outside and across outlines.
std::vector<Case> Shapes() {
  return {
      {"circle", Circle({60, 50}, 30), 1},
      {"soft circle", Circle({150, 90}, 40), 12},
      {"ring", Ring({100, 75}, 50, 6), 1.5f},
      {"star", Star({100, 70}, 60, 25, 5, 10), 1},
      {"segment", Segment({10, 140}, {190, 10}, 4), 2},
      {"rounded box", RoundedBox({100, 75}, {80, 40}, 16), 1},
      {"polygon", ConvexPolygon({{20, 20}, {180, 40}, {120, 140}}), 3},
      {"cut and joined",
       Union(Subtract(Circle({70, 75}, 50), Circle({90, 60}, 30)), Polygon({150, 75}, 40, 6, 0)),
       1},
      {"wider than the picture", RoundedBox({100, 75}, {400, 300}, 0), 1},
  };
}

// The painter skips blocks by a shape's distance; what it paints must match painting every pixel.
TEST(Canvas, BlockWalkingPaintsWhatEveryPixelWouldShow) {
  const int w = 200, h = 150;
  for (const Case& c : Shapes()) {
    Canvas cv(w, h);
    cv.Draw(c.shape, Color::White(), c.feather);
    const engine::PictureRef drawn = cv.ToPicture("drawn");
    Canvas glow(w, h);
    glow.Glow(c.shape, Color::White(), 10);
    const engine::PictureRef glowed = glow.ToPicture("glowed");
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Distances are taken at pixel centres, hence the added half; they are negative inside a
        // shape.
        const float d = c.shape({x + 0.5f, y + 0.5f});
        // On the outline the cover is 0.5. With a feather of 12 it falls from 1 at 6 pixels inside
        // to 0 at 6 pixels outside.
        const float cover = std::clamp(0.5f - d / c.feather, 0.0f, 1.0f);
        ASSERT_NEAR(drawn->At(x, y)[3], cover * 255, 1.0) << c.what << " at " << x << "," << y;
        // A glow is full inside and fades with the square: 5 pixels out of a reach of 10 gives 0.5
        // * 0.5 = 0.25, an alpha of about 64.
        const float g = d <= 0 ? 1 : std::max(0.0f, 1 - d / 10);
        ASSERT_NEAR(glowed->At(x, y)[3], g * g * 255, 1.0)
            << c.what << " glow at " << x << "," << y;
      }
  }
}

// A picture painted band by band is the picture painted whole, opaque or with a transparent ground,
// for heights that are and are not a whole number of bands.
TEST(Canvas, BandsJoinIntoTheWholePicture) {
  const int w = 200;
  for (const bool opaque : {true, false})
    for (const int h : {150, 64, 128, 1}) {
      // One painter serves the whole picture and each band, in full-picture coordinates; the
      // half-transparent colours make the result depend on blending too.
      auto paint = [opaque](Canvas& cv) {
        if (opaque)
          cv.VerticalGradient(Color(0.1f, 0.2f, 0.5f), Color(0.6f, 0.1f, 0.2f));
        for (const Case& c : Shapes())
          cv.Draw(c.shape, Color(0.9f, 0.8f, 0.3f, 0.5f), c.feather);
        cv.Glow(Circle({100, 75}, 10), Color(1, 1, 1, 0.4f), 30);
      };
      Canvas whole(w, h);
      paint(whole);
      const engine::PictureRef expected = whole.ToPicture("whole", opaque, 3);
      std::vector<uint8_t> banded(size_t(w) * h * 4);
      // None of the heights is a multiple of 17, so the last band always reaches past the bottom:
      // for 150 it starts at row 136 and has only 14 rows to write.
      for (int top = 0; top < h; top += 17) {
        Canvas band(w, h, top, 17);
        paint(band);
        band.WriteRows(banded, opaque);
      }
      EXPECT_EQ(banded, expected->rgba) << "17-row bands, height " << h;
      const engine::PictureRef painted = PaintInBands(w, h, "banded", opaque, paint, 3);
      EXPECT_EQ(painted->rgba, expected->rgba) << "height " << h << (opaque ? " opaque" : "");
      EXPECT_EQ(painted->opaque, opaque);
      EXPECT_EQ(painted->width, w);
      EXPECT_EQ(painted->height, h);
      EXPECT_EQ(painted->border[2], 3);
    }
}

// A pattern painted once a period and copied along the row is the pattern painted everywhere.
TEST(Canvas, ARepeatingPatternIsCopiedTrueAlongTheRow) {
  // Repeats every 24 pixels across but changes with the height, so a copy is right only within its
  // own row.
  auto stripes = [](Vec2 p) {
    const float u = std::fmod(p.x, 24.0f) / 24, v = p.y / 100;
    return Color(u, v, u * v, 1);
  };
  // The widths end partway through a period (200 is 8 periods and 8 pixels, 247 is 10 and 7), hold
  // exactly one, or fall one pixel short of it.
  for (int width : {200, 247, 24, 23}) {
    Canvas plain(width, 30), repeated(width, 30);
    plain.Shade(stripes);
    repeated.Shade(stripes, 24);
    EXPECT_EQ(plain.ToPicture("plain", true)->rgba, repeated.ToPicture("repeated", true)->rgba)
        << "width " << width;
  }
}

}  // namespace
}  // namespace pairpath::art
