#include "art/app_icon.h"

#include <string>

#include "art/canvas.h"

namespace pairpath::art {

namespace {
using C = Color;

// The picture is laid out on a 512-unit square; `at` maps its units to the canvas's pixels,
// shrunk about the centre for a maskable icon so that it stays inside the phone's cut.
struct Layout {
  float unit;
  float shrink;
  Vec2 At(Vec2 p) const {
    const Vec2 c{256, 256};
    return (c + (p - c) * shrink) * unit;
  }
  float Len(float v) const { return v * shrink * unit; }
};

void DrawTile(Canvas& cv, const Layout& l, Vec2 centre) {
  cv.Glow(RoundedBox(l.At(centre + Vec2{0, 10}), {l.Len(60), l.Len(74)}, l.Len(16)),
          C(0, 0, 0, 0.45f), l.Len(14));
  // The body's side, then its top face, as the board draws a tile.
  cv.Draw(RoundedBox(l.At(centre + Vec2{0, 8}), {l.Len(60), l.Len(70)}, l.Len(16)),
          C::Rgb8(196, 186, 168));
  cv.Draw(RoundedBox(l.At(centre), {l.Len(58), l.Len(68)}, l.Len(15)), [&](Vec2 p) {
    const float t = (p.y - l.At(centre).y) / l.Len(136) + 0.5f;
    return engine::Lerp(C::Rgb8(255, 253, 246), C::Rgb8(238, 230, 214), t);
  });
  // The kind both tiles share: a star.
  cv.Draw(Star(l.At(centre), l.Len(40), l.Len(18), 5, 0), C::Rgb8(240, 92, 120));
  cv.Draw(Star(l.At(centre), l.Len(22), l.Len(10), 5, 0), C::Rgb8(255, 196, 70));
}

void DrawPath(Canvas& cv, const Layout& l, Vec2 from, Vec2 to, float top) {
  const Vec2 a = l.At(from), b = l.At({from.x, top}), c = l.At({to.x, top}), d = l.At(to);
  const float w = l.Len(11);
  const Sdf path = Union(Union(Segment(a, b, w), Segment(b, c, w)), Segment(c, d, w));
  cv.Glow(path, C(1, 0.35f, 0.3f, 0.55f), l.Len(16));
  cv.Draw(path, C::Rgb8(232, 30, 40));
}
}  // namespace

engine::PictureRef AppIcon(int size, bool maskable) {
  Canvas cv(size, size);
  const Layout l{size / 512.0f, maskable ? 0.8f : 1.0f};
  const auto ground = [&](Vec2 p) {
    return engine::Lerp(C::Rgb8(58, 96, 178), C::Rgb8(24, 38, 92), p.y / size);
  };
  if (maskable)
    cv.Shade(ground);
  else
    cv.Draw(RoundedBox({size * 0.5f, size * 0.5f}, {size * 0.47f, size * 0.47f}, size * 0.19f),
            ground);
  const Vec2 left{150, 336}, right{362, 336};
  DrawPath(cv, l, left - Vec2{0, 60}, right - Vec2{0, 60}, 124);
  DrawTile(cv, l, left);
  DrawTile(cv, l, right);
  return cv.ToPicture("app-icon-" + std::to_string(size) + (maskable ? "-maskable" : ""), maskable);
}

}  // namespace pairpath::art
