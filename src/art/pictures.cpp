#include "art/pictures.h"

#include <array>
#include <cmath>
#include <map>
#include <mutex>

#include "art/canvas.h"
#include "picture_cache.h"

namespace pairpath::art {

namespace {

Color Mix(Color a, Color b, float t) {
  return engine::Lerp(a, b, t);
}

struct Palette {
  Color base, light, dark;
};
const std::array<Palette, 5> kPalettes{{
    {Color::Rgb8(222, 64, 64), Color::Rgb8(255, 150, 140), Color::Rgb8(140, 24, 30)},
    {Color::Rgb8(48, 112, 222), Color::Rgb8(140, 190, 255), Color::Rgb8(20, 50, 130)},
    {Color::Rgb8(36, 160, 92), Color::Rgb8(130, 225, 160), Color::Rgb8(14, 90, 50)},
    {Color::Rgb8(236, 168, 28), Color::Rgb8(255, 225, 120), Color::Rgb8(150, 90, 10)},
    {Color::Rgb8(150, 82, 206), Color::Rgb8(212, 170, 255), Color::Rgb8(80, 36, 120)},
}};

Sdf Heart(Vec2 c, float s) {
  Sdf left = Circle({c.x - s * 0.5f, c.y - s * 0.25f}, s * 0.55f);
  Sdf right = Circle({c.x + s * 0.5f, c.y - s * 0.25f}, s * 0.55f);
  Sdf bottom = Polygon({c.x, c.y + s * 0.12f}, s * 1.05f, 4, 0);
  Sdf cut = RoundedBox({c.x, c.y - s * 1.4f}, {s * 2, s * 0.6f}, 0);
  return Union(Union(left, right), Subtract(bottom, cut));
}

Sdf Flower(Vec2 c, float r) {
  Sdf s = Circle(c, r * 0.42f);
  for (int i = 0; i < 6; ++i) {
    const float a = i * 3.14159265f / 3;
    s = Union(s, Circle({c.x + r * 0.55f * std::cos(a), c.y + r * 0.55f * std::sin(a)}, r * 0.36f));
  }
  return s;
}

Sdf Cross(Vec2 c, float r) {
  return Union(RoundedBox(c, {r, r * 0.32f}, r * 0.18f), RoundedBox(c, {r * 0.32f, r}, r * 0.18f));
}

Sdf Crescent(Vec2 c, float r) {
  return Subtract(Circle(c, r), Circle({c.x + r * 0.45f, c.y - r * 0.2f}, r * 0.85f));
}

// Shape i of the face set; all fit a circle of radius r around c.
Sdf FaceShape(int i, Vec2 c, float r) {
  switch (i) {
    case 0:
      return Circle(c, r * 0.82f);
    case 1:
      return Polygon(c, r * 1.0f, 4, 0);  // diamond
    case 2:
      return Polygon({c.x, c.y + r * 0.12f}, r * 1.0f, 3, 0);
    case 3:
      return Star(c, r, r * 0.45f, 5, 0);
    case 4:
      return Polygon(c, r * 0.9f, 6, 30);
    case 5:
      return Heart({c.x, c.y + r * 0.1f}, r * 0.62f);
    case 6:
      return Flower(c, r);
    case 7:
      return Cross(c, r * 0.85f);
    default:
      return Crescent(c, r * 0.85f);
  }
}

}  // namespace

PictureRef TileBody() {
  return Cached("tile-body", [] {
    const int w = 120, h = 148;
    Canvas cv(w, h);
    cv.Glow(RoundedBox({60, 78}, {54, 66}, 16), Color(0, 0, 0, 0.28f), 6);
    // The side of the tile, then its face, lit from the top.
    cv.Draw(RoundedBox({60, 78}, {56, 68}, 16), Color::Rgb8(196, 150, 92));
    cv.Draw(RoundedBox({60, 72}, {56, 68}, 16), Color::Rgb8(232, 200, 150));
    cv.Draw(RoundedBox({60, 68}, {52, 62}, 14), [](Vec2 p) {
      return Mix(Color::Rgb8(255, 253, 246), Color::Rgb8(240, 233, 218), p.y / 130.0f);
    });
    cv.Draw(RoundedBox({60, 30}, {44, 16}, 12), Color(1, 1, 1, 0.35f), 6);
    return cv.ToPicture("tile-body");
  });
}

PictureRef TileFace(int kind) {
  if (kind < 1 || kind > kTileKinds)
    return BlockFace();
  return Cached("face-" + std::to_string(kind), [kind] {
    const int i = kind - 1;
    const Palette& pal = kPalettes[i / 8];
    const int shape = i % 8;
    const int s = 96;
    const Vec2 c{48, 48};
    Canvas cv(s, s);
    Sdf body = FaceShape(shape, c, 38);
    cv.Glow(body, pal.dark.WithAlpha(0.35f), 4);
    cv.Draw(body, pal.dark);
    Sdf inner = [body](Vec2 p) { return body(p) + 3.5f; };
    cv.Draw(inner,
            [&](Vec2 p) { return Mix(pal.light, pal.base, std::clamp(p.y / 80.0f, 0.0f, 1.0f)); });
    // A glossy highlight on the upper part of the shape.
    Sdf gloss = Intersect([body](Vec2 p) { return body(p) + 8; }, Circle({c.x - 10, c.y - 22}, 26));
    cv.Draw(gloss, Color(1, 1, 1, 0.45f), 2);
    // The fifth colour set gets a small white centre so it reads apart from the others.
    if (i / 8 == 4)
      cv.Draw(Circle(c, 7), Color(1, 1, 1, 0.9f));
    return cv.ToPicture("face-" + std::to_string(kind));
  });
}

PictureRef BlockFace() {
  return Cached("block-face", [] {
    const int s = 96;
    Canvas cv(s, s);
    const Vec2 c{48, 48};
    cv.Draw(RoundedBox(c, {40, 40}, 10), Color::Rgb8(70, 70, 78));
    cv.Draw(RoundedBox(c, {35, 35}, 8), [](Vec2 p) {
      return Mix(Color::Rgb8(130, 130, 140), Color::Rgb8(90, 90, 100), p.y / 96.0f);
    });
    for (int k = -1; k <= 1; ++k) {
      cv.Draw(Segment({20.0f, 48.0f + k * 18}, {76.0f, 48.0f + k * 18}, 2.5f),
              Color::Rgb8(60, 60, 68, 200));
    }
    cv.Draw(Segment({34, 30}, {34, 48}, 2.5f), Color::Rgb8(60, 60, 68, 200));
    cv.Draw(Segment({62, 48}, {62, 66}, 2.5f), Color::Rgb8(60, 60, 68, 200));
    return cv.ToPicture("block-face");
  });
}

PictureRef LineArm() {
  return Cached("line-arm", [] {
    Canvas cv(24, 64);
    cv.Draw(RoundedBox({12, 32}, {7, 32}, 0), Color::White());
    return cv.ToPicture("line-arm");
  });
}

PictureRef LineCentre() {
  return Cached("line-centre", [] {
    Canvas cv(32, 32);
    cv.Draw(Circle({16, 16}, 11), Color::White());
    return cv.ToPicture("line-centre");
  });
}

PictureRef ButtonFace() {
  return Cached("button", [] {
    const int s = 96;
    Canvas cv(s, s);
    cv.Glow(RoundedBox({48, 52}, {40, 38}, 28), Color(0, 0, 0, 0.25f), 6);
    cv.Draw(RoundedBox({48, 50}, {42, 40}, 30), Color::Rgb8(200, 200, 200));
    cv.Draw(RoundedBox({48, 46}, {42, 40}, 30),
            [](Vec2 p) { return Mix(Color::White(), Color::Rgb8(232, 232, 232), p.y / 96.0f); });
    cv.Draw(RoundedBox({48, 26}, {34, 12}, 12), Color(1, 1, 1, 0.5f), 4);
    return cv.ToPicture("button", false, 40);
  });
}

PictureRef Panel() {
  return Cached("panel", [] {
    const int s = 96;
    Canvas cv(s, s);
    cv.Glow(RoundedBox({48, 50}, {38, 38}, 24), Color(0, 0, 0, 0.3f), 8);
    cv.Draw(RoundedBox({48, 48}, {40, 40}, 26), Color::Rgb8(255, 255, 255, 245));
    cv.Draw(Ring({48, 48}, 0, 0), Color::Clear());
    return cv.ToPicture("panel", false, 40);
  });
}

PictureRef Disc() {
  return Cached("disc", [] {
    Canvas cv(64, 64);
    cv.Draw(Circle({32, 32}, 31), Color::White());
    return cv.ToPicture("disc");
  });
}

PictureRef SoftDot() {
  return Cached("soft-dot", [] {
    Canvas cv(64, 64);
    cv.Glow(Circle({32, 32}, 4), Color::White(), 28);
    return cv.ToPicture("soft-dot");
  });
}

PictureRef WhitePixel() {
  return Cached("white", [] {
    Canvas cv(4, 4);
    cv.Fill(Color::White());
    return cv.ToPicture("white", true);
  });
}

}  // namespace pairpath::art
