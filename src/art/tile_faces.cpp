/*
 * Paints the tile pictures on 96-pixel canvases from signed distances, negative inside a shape and
 * positive outside. TileFace sends a kind that is out of range to BlockFace; for the others it
 * gives Cached a name and a function that calls DrawTileFace. That one takes a shape from Figure
 * and a palette through kHues, then derives shadow, outline, fill and gloss from the one distance.
 * Figure and kHues are both keyed by the kind, so a change to the kinds has to keep them in step.
 */
#include <array>
#include <cmath>
#include <string>

#include "art/canvas.h"
#include "art/pictures.h"
#include "drawing.h"
#include "picture_cache.h"

namespace pairpath::art {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// `light` tints the top of the fill and `base` the bottom; `dark` serves both outline and shadow.
struct Palette {
  Color base, light, dark;
};

// Eight hues, each with a distinct lightness as well, so colour helps without being needed.
enum Hue { kRed, kOrange, kGold, kGreen, kTeal, kBlue, kPurple, kPink };
// Indexed by Hue, so the rows must stay in the order of the enum.
const std::array<Palette, 8> kPalettes{{
    {Color::Rgb8(226, 58, 58), Color::Rgb8(255, 150, 140), Color::Rgb8(130, 20, 28)},
    {Color::Rgb8(244, 128, 32), Color::Rgb8(255, 176, 90), Color::Rgb8(150, 62, 8)},
    {Color::Rgb8(236, 178, 24), Color::Rgb8(250, 206, 70), Color::Rgb8(140, 88, 6)},
    {Color::Rgb8(46, 164, 78), Color::Rgb8(110, 206, 122), Color::Rgb8(16, 86, 40)},
    {Color::Rgb8(22, 160, 170), Color::Rgb8(84, 204, 208), Color::Rgb8(6, 80, 92)},
    {Color::Rgb8(46, 100, 220), Color::Rgb8(140, 186, 255), Color::Rgb8(18, 42, 120)},
    {Color::Rgb8(140, 70, 200), Color::Rgb8(186, 140, 240), Color::Rgb8(70, 28, 110)},
    {Color::Rgb8(234, 84, 150), Color::Rgb8(255, 170, 210), Color::Rgb8(130, 24, 76)},
}};

// Face figures are drawn on a 96-pixel square around C, within a radius of R.
constexpr Vec2 C{48, 48};
// Leaves 48 - 41 = 7 pixels to each edge, room for the 4.5 pixels that the shadow may need around
// a figure.
constexpr float R = 41;

// Turns units into pixels, with y growing downward: (0, -1) is the top of the figure, at pixel
// (48, 7).
Vec2 At(float x, float y) {
  return {C.x + x * R, C.y + y * R};
}

// hx and hy are half sizes in units, and `round` is scaled with them: 0.74 gives a box about 61
// pixels wide.
Sdf Box(float x, float y, float hx, float hy, float round = 0.08f) {
  return RoundedBox(At(x, y), {hx * R, hy * R}, round * R);
}

// Convex outlines only; a shape with a notch has to be a union of several. Corners come in either
// winding, as the two outer spikes of the crown show.
Sdf Poly(std::initializer_list<Vec2> unitCorners) {
  std::vector<Vec2> corners;
  for (Vec2 v : unitCorners)
    corners.push_back(At(v.x, v.y));
  return ConvexPolygon(std::move(corners));
}

Sdf Pips(std::initializer_list<Vec2> unitCentres, float radius) {
  // A start value for the loop: a point so far away that the union with the first real pip is just
  // that pip.
  Sdf s = Circle({-1e6f, 0}, 0);
  for (Vec2 v : unitCentres)
    s = Union(s, Circle(At(v.x, v.y), radius * R));
  return s;
}

Sdf Heart() {
  const float s = R * 0.74f;
  const Vec2 c = At(0, 0.1f);
  Sdf left = Circle({c.x - s * 0.5f, c.y - s * 0.25f}, s * 0.55f);
  Sdf right = Circle({c.x + s * 0.5f, c.y - s * 0.25f}, s * 0.55f);
  Sdf bottom = Polygon({c.x, c.y + s * 0.12f}, s * 1.05f, 4, 0);
  // The lower edge lies at 1.4 - 0.6 = 0.8 s above c, level with the tops of the lobes (0.25 +
  // 0.55), so the diamond's upper tip does not stand out above them.
  Sdf cut = RoundedBox({c.x, c.y - s * 1.4f}, {s * 2, s * 0.6f}, 0);
  return Union(Union(left, right), Subtract(bottom, cut));
}

Sdf Flower() {
  Sdf s = Circle(C, R * 0.36f);
  for (int i = 0; i < 6; ++i) {
    const float a = i * kPi / 3;
    s = Union(s, Circle(At(0.6f * std::cos(a), 0.6f * std::sin(a)), R * 0.34f));
  }
  // The hole is cut last, because a later union with the middle disc would fill it again.
  return Subtract(s, Circle(C, R * 0.17f));
}

Sdf Clover() {
  Sdf s = Segment(At(0, 0.1f), At(0.18f, 0.95f), R * 0.11f);
  for (int i = 0; i < 3; ++i) {
    // Starts at -90 degrees, which is straight up as y grows downward; the other two leaves fall
    // to the lower right and lower left, either side of the stem.
    const float a = -kPi / 2 + i * 2 * kPi / 3;
    s = Union(s, Circle(At(0.42f * std::cos(a), -0.08f + 0.42f * std::sin(a)), R * 0.38f));
  }
  return s;
}

Sdf Sun() {
  Sdf s = Circle(C, R * 0.46f);
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4;
    const Vec2 d{std::cos(a), std::sin(a)};
    // Rays begin at 0.64 with a half width of 0.1, so they stay clear of the disc, which ends at
    // 0.46.
    s = Union(s, Segment(At(d.x * 0.64f, d.y * 0.64f), At(d.x * 0.92f, d.y * 0.92f), R * 0.1f));
  }
  return s;
}

Sdf Waves() {
  Sdf bands = [](Vec2 p) {
    const float x = (p.x - C.x) / R, y = (p.y - C.y) / R;
    const float a = std::abs(y + 0.36f - 0.2f * std::sin(x * 3.4f));
    const float b = std::abs(y - 0.36f - 0.2f * std::sin(x * 3.4f));
    // The height above or below a sloping band overstates the true distance. The steepest slope is
    // 0.2 * 3.4 = 0.68, which calls for a factor of 1 / sqrt(1 + 0.68²), about 0.83; 0.8 stays
    // just under it.
    return (std::min(a, b) - 0.16f) * R * 0.8f;
  };
  // The sine has no ends, so the box cuts the bands off at the sides.
  return Intersect(bands, Box(0, 0, 0.82f, 0.9f, 0));
}

Sdf Crown() {
  // The top edge is at 0.45 - 0.24 = 0.21, above the spikes' feet at 0.3, so they overlap without
  // a seam.
  Sdf s = Box(0, 0.45f, 0.78f, 0.24f, 0.06f);
  s = Union(s, Poly({{-0.78f, 0.3f}, {-0.78f, -0.55f}, {-0.2f, 0.3f}}));
  s = Union(s, Poly({{-0.38f, 0.3f}, {0, -0.72f}, {0.38f, 0.3f}}));
  s = Union(s, Poly({{0.78f, 0.3f}, {0.78f, -0.55f}, {0.2f, 0.3f}}));
  return Union(s, Pips({{-0.78f, -0.62f}, {0, -0.8f}, {0.78f, -0.62f}}, 0.13f));
}

// Returns the shape in canvas pixels. Any kind without a case gets the crown, which is how kind 37
// is drawn.
Sdf Figure(int kind) {
  switch (kind) {
    case 1:
      return Circle(C, R * 0.84f);
    case 2:
      return Box(0, 0, 0.74f, 0.74f, 0.2f);
    case 3:
      return Polygon(C, R, 4, 0);
    case 4:
      // A triangle's corners lie twice as far from its centre as its sides do, so the centre is
      // moved down to balance the figure on the tile.
      return Polygon(At(0, 0.14f), R * 1.02f, 3, 0);
    case 5:
      return Star(C, R, R * 0.45f, 5, 0);
    case 6:
      return Heart();
    case 7:
      return Union(Box(0, 0, 0.86f, 0.27f, 0.12f), Box(0, 0, 0.27f, 0.86f, 0.12f));
    case 8:
      return Union(Segment(At(-0.62f, -0.62f), At(0.62f, 0.62f), R * 0.2f),
                   Segment(At(-0.62f, 0.62f), At(0.62f, -0.62f), R * 0.2f));
    case 9:
      // The cutting disc reaches 0.48 + 0.7 = 1.18 from C, past the edge at 0.86, so a crescent is
      // left and not a ring.
      return Subtract(Circle(C, R * 0.86f), Circle(At(0.42f, -0.24f), R * 0.7f));
    case 10:
      return Flower();
    case 11:  // a drop
      return Union(Circle(At(0, 0.3f), R * 0.58f),
                   Poly({{0, -0.95f}, {0.5f, 0.02f}, {-0.5f, 0.02f}}));
    case 12:
      return Clover();
    case 13: {  // lightning: two wedges, each the other turned half round
      Sdf upper = Poly({{0.14f, -1}, {0.56f, -1}, {0.5f, -0.28f}, {0.24f, 0.2f}, {-0.66f, 0.2f}});
      Sdf lower = Poly({{-0.14f, 1}, {-0.56f, 1}, {-0.5f, 0.28f}, {-0.24f, -0.2f}, {0.66f, -0.2f}});
      return Union(upper, lower);
    }
    case 14:  // an arrow up
      return Union(Poly({{0, -0.92f}, {0.74f, -0.06f}, {-0.74f, -0.06f}}),
                   Box(0, 0.42f, 0.26f, 0.5f));
    case 15:
      return Ring(C, R * 0.64f, R * 0.36f);
    case 16:
      return Subtract(Box(0, 0, 0.76f, 0.76f, 0.18f), Box(0, 0, 0.38f, 0.38f, 0.06f));
    case 17:  // a hollow triangle, pointing down so it never reads as the solid one
      return Subtract(Polygon(At(0, -0.14f), R * 1.02f, 3, 180),
                      Polygon(At(0, -0.14f), R * 0.5f, 3, 180));
    case 18: {  // a fish with an eye
      // The discs overlap in a lens of half height 0.95 - 0.45 = 0.5 and half length about 0.84.
      // It ends near x = 0.68, so the tail starting at 0.4 is joined to it.
      Sdf body =
          Intersect(Circle(At(-0.16f, 0.45f), R * 0.95f), Circle(At(-0.16f, -0.45f), R * 0.95f));
      Sdf fish = Union(body, Poly({{0.4f, 0}, {0.96f, -0.52f}, {0.96f, 0.52f}}));
      return Subtract(fish, Circle(At(-0.46f, -0.08f), R * 0.12f));
    }
    case 19:
      // In this and the next four kinds the radius is under half the distance between neighbours,
      // so the pips stay apart: for six pips, 0.24 against 0.6 / 2.
      return Pips({{-0.44f, -0.44f}, {0.44f, 0.44f}}, 0.36f);
    case 20:
      return Pips({{-0.56f, -0.56f}, {0, 0}, {0.56f, 0.56f}}, 0.3f);
    case 21:
      return Pips({{-0.46f, -0.46f}, {0.46f, -0.46f}, {-0.46f, 0.46f}, {0.46f, 0.46f}}, 0.31f);
    case 22:
      return Pips({{-0.52f, -0.52f}, {0.52f, -0.52f}, {0, 0}, {-0.52f, 0.52f}, {0.52f, 0.52f}},
                  0.27f);
    case 23:
      return Pips(
          {{-0.42f, -0.6f}, {0.42f, -0.6f}, {-0.42f, 0}, {0.42f, 0}, {-0.42f, 0.6f}, {0.42f, 0.6f}},
          0.24f);
    case 24:
      return Union(Box(0, -0.34f, 0.82f, 0.22f), Box(0, 0.34f, 0.82f, 0.22f));
    case 25:
      return Union(Union(Box(0, -0.58f, 0.82f, 0.16f), Box(0, 0, 0.82f, 0.16f)),
                   Box(0, 0.58f, 0.82f, 0.16f));
    case 26:
      return Union(Union(Box(-0.58f, 0, 0.16f, 0.82f), Box(0, 0, 0.16f, 0.82f)),
                   Box(0.58f, 0, 0.16f, 0.82f));
    case 27:  // a target
      return Union(Ring(C, R * 0.7f, R * 0.28f), Circle(C, R * 0.28f));
    case 28:
      return Sun();
    case 29:  // half a disc, flat side down
      return Intersect(Circle(At(0, 0.36f), R * 0.92f), Box(0, -0.2f, 1, 0.56f, 0));
    case 30:  // an hourglass
      // The triangles meet in a single point; the small disc gives the neck some width.
      return Union(Union(Poly({{-0.72f, -0.84f}, {0.72f, -0.84f}, {0, 0}}),
                         Poly({{-0.72f, 0.84f}, {0.72f, 0.84f}, {0, 0}})),
                   Circle(C, R * 0.14f));
    case 31:  // a chevron pointing up
      return Union(Segment(At(-0.66f, 0.42f), At(0, -0.3f), R * 0.24f),
                   Segment(At(0, -0.3f), At(0.66f, 0.42f), R * 0.24f));
    case 32: {  // a leaf with its midrib cut out
      // The centres lie on one diagonal, so the lens runs along the other, from lower left to
      // upper right.
      Sdf leaf = Intersect(Circle(At(0.4f, 0.4f), R * 1.05f), Circle(At(-0.4f, -0.4f), R * 1.05f));
      return Subtract(leaf, Segment(At(-0.66f, 0.66f), At(0.42f, -0.42f), R * 0.08f));
    }
    case 33: {  // a house with a door
      Sdf house = Union(Box(0, 0.36f, 0.6f, 0.5f, 0.04f),
                        Poly({{0, -0.92f}, {0.9f, -0.08f}, {-0.9f, -0.08f}}));
      return Subtract(house, Box(0, 0.56f, 0.17f, 0.32f, 0.04f));
    }
    case 34:
      return Star(C, R, R * 0.3f, 4, 0);
    case 35:  // a disc cut into quarters
      return Subtract(Circle(C, R * 0.86f), Union(Box(0, 0, 1, 0.1f, 0), Box(0, 0, 0.1f, 1, 0)));
    case 36:
      return Waves();
    default:
      return Crown();
  }
}

// The hue of each kind; neighbours in shape get hues far apart.
constexpr std::array<Hue, 37> kHues{
    kRed,  kBlue,   kGreen,  kGold, kPurple, kPink,   kOrange, kTeal, kGold, kPink,
    kBlue, kGreen,  kGold,   kRed,  kTeal,   kPurple, kOrange, kBlue, kRed,  kGreen,
    kBlue, kOrange, kPurple, kTeal, kRed,    kGreen,  kOrange, kGold, kRed,  kPurple,
    kPink, kGreen,  kRed,    kTeal, kPink,   kBlue,   kGold};

}  // namespace

PictureRef DrawTileFace(int kind) {
  // Kinds count from 1 and are not checked here; the caller must pass one that kHues covers.
  const Palette& pal = kPalettes[kHues[kind - 1]];
  const Sdf figure = Figure(kind);
  const Sdf gloss = Circle({C.x - 10, C.y - 22}, 26);
  Canvas cv(96, 96);
  // One distance a pixel serves every layer: a soft shadow, the dark outline, the lit fill and a
  // gloss on the upper left. Drawn as the figure grown by the shadow's reach, so the painter
  // passes over the empty corners; within that reach the layers are laid on a clear ground.
  const Sdf reach = [&figure](Vec2 p) { return figure(p) - 4.5f; };
  cv.Draw(
      reach,
      [&](Vec2 p) {
        const float d = figure(p);
        float r = 0, g = 0, b = 0, a = 0;
        // Lays a colour over what is there. r, g and b hold colour times alpha until the division
        // at the end.
        auto over = [&](Color c, float alpha) {
          r = c.r * alpha + r * (1 - alpha);
          g = c.g * alpha + g * (1 - alpha);
          b = c.b * alpha + b * (1 - alpha);
          a = alpha + a * (1 - alpha);
        };
        // Full under the figure and gone 4 pixels outside it. It is squared below, so at d = 2 the
        // alpha is 0.3 * 0.25 = 0.075.
        const float shadow = d <= 0 ? 1 : std::max(0.0f, 1 - d / 4);
        if (shadow <= 0)
          return Color::Clear();
        over(pal.dark, 0.3f * shadow * shadow);
        over(pal.dark, std::clamp(0.5f - d, 0.0f, 1.0f));
        const Color fill = engine::Lerp(pal.light, pal.base, std::clamp(p.y / 80.0f, 0.0f, 1.0f));
        // The fill starts 3 to 4 pixels inside the edge, which leaves the dark layer below showing
        // as the outline.
        over(fill, std::clamp(0.5f - (d + 3.5f), 0.0f, 1.0f));
        // The larger of two distances is their intersection: the gloss disc and the figure shrunk
        // by 8 pixels. Halving it spreads the edge over two pixels.
        over(Color::White(), 0.45f * std::clamp(0.5f - std::max(d + 8, gloss(p)) / 2, 0.0f, 1.0f));
        return a > 0 ? Color(r / a, g / a, b / a, a) : Color::Clear();
      },
      1.0f);
  return cv.ToPicture("face-" + std::to_string(kind));
}

PictureRef TileFace(int kind) {
  if (kind < 1 || kind > kTileKinds)
    return BlockFace();
  return Cached("face-" + std::to_string(kind), [kind] { return DrawTileFace(kind); });
}

PictureRef BlockFace() {
  return Cached("block-face", [] {
    const int s = 96;
    Canvas cv(s, s);
    const Vec2 c{48, 48};
    cv.Draw(RoundedBox(c, {40, 40}, 10), Color::Rgb8(70, 70, 78));
    cv.Draw(RoundedBox(c, {35, 35}, 8), [](Vec2 p) {
      return engine::Lerp(Color::Rgb8(130, 130, 140), Color::Rgb8(90, 90, 100), p.y / 96.0f);
    });
    // Gives lines at y = 30, 48 and 66; the two short uprights below join them at different x,
    // like staggered bricks.
    for (int k = -1; k <= 1; ++k) {
      cv.Draw(Segment({20.0f, 48.0f + k * 18}, {76.0f, 48.0f + k * 18}, 2.5f),
              Color::Rgb8(60, 60, 68, 200));
    }
    cv.Draw(Segment({34, 30}, {34, 48}, 2.5f), Color::Rgb8(60, 60, 68, 200));
    cv.Draw(Segment({62, 48}, {62, 66}, 2.5f), Color::Rgb8(60, 60, 68, 200));
    return cv.ToPicture("block-face");
  });
}

}  // namespace pairpath::art
