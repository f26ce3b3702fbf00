#include "art/advert_pictures.h"

#include <cstdint>
#include <string>

#include "art/canvas.h"
#include "picture_cache.h"

namespace pairpath::art {

namespace {

// Tile colours; gold is kept for the joined pair.
const Color kTiles[] = {Color::Rgb8(255, 138, 76),  Color::Rgb8(86, 196, 170),
                        Color::Rgb8(120, 150, 255), Color::Rgb8(176, 120, 230),
                        Color::Rgb8(236, 108, 160), Color::Rgb8(150, 210, 90)};
const Color kPath = Color::Rgb8(235, 64, 72);
const Color kBlock = Color::Rgb8(70, 74, 96);

// Deep blue to teal, the game's menu mood, left to right.
Color Ground(Vec2 p, float width) {
  return engine::Lerp(Color::Rgb8(44, 52, 120), Color::Rgb8(32, 140, 150), p.x / width);
}

// A fixed scatter of tile kinds that looks random.
uint64_t Scatter(int x, int y) {
  const uint32_t v =
      (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u) & 0xffffu;
  return (static_cast<uint64_t>(v) * 2654435761u) >> 13;
}

// An n × n board at `origin` (top-left) with its top row cleared and two gold tiles joined over
// it by a path of two bends: the rule of the game at a glance. Blocks: a few fixed blocks.
void PaintBoard(Canvas& cv, Vec2 origin, float cell, int n, bool blocks) {
  const float gap = cell * 0.12f;
  const float r = cell * 0.22f;
  cv.Glow(RoundedBox(origin + Vec2{n * cell / 2, n * cell / 2}, {n * cell / 2, n * cell / 2}, r),
          Color(0, 0, 0, 0.35f), cell * 0.4f);
  cv.Draw(RoundedBox(origin + Vec2{n * cell / 2, n * cell / 2},
                     {n * cell / 2 + gap, n * cell / 2 + gap}, r * 1.4f),
          Color(1, 1, 1, 0.16f));
  const int a = 1, b = n - 2;  // the two gold tiles, in row 1
  for (int y = 1; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const Vec2 c = origin + Vec2{(x + 0.5f) * cell, (y + 0.5f) * cell};
      const bool gold = y == 1 && (x == a || x == b);
      const bool block = blocks && !gold && ((x * 3 + y * 5) % 7 == 2);
      const Color tone = gold    ? Color::Rgb8(255, 214, 120)
                         : block ? kBlock
                                 : kTiles[Scatter(x, y) % 6];
      cv.Draw(RoundedBox(c, {cell / 2 - gap, cell / 2 - gap}, r), [tone, c, cell](Vec2 p) {
        // Lit from above, like the game's tiles.
        return engine::Lerp(tone, tone * Color(0.78f, 0.78f, 0.78f, 1),
                            (p.y - c.y + cell / 2) / cell);
      });
      if (gold)
        cv.Draw(Ring(c, cell / 2 - gap * 0.5f, gap * 0.9f), Color::White());
    }
  }
  const float w = cell * 0.14f;
  const Vec2 from = origin + Vec2{(a + 0.5f) * cell, 1.5f * cell};
  const Vec2 to = origin + Vec2{(b + 0.5f) * cell, 1.5f * cell};
  const float top = origin.y + 0.5f * cell;
  Sdf path = Union(Union(Segment(from, {from.x, top}, w), Segment({from.x, top}, {to.x, top}, w)),
                   Segment({to.x, top}, to, w));
  cv.Glow(path, Color(1, 0.5f, 0.5f, 0.5f), w * 2);
  cv.Draw(path, kPath);
}

// A stack of three background pictures and a ticket: the shop.
void PaintBackgrounds(Canvas& cv, Vec2 centre, float size) {
  const Color skies[][2] = {{Color::Rgb8(255, 170, 120), Color::Rgb8(250, 90, 120)},
                            {Color::Rgb8(120, 200, 255), Color::Rgb8(60, 110, 220)},
                            {Color::Rgb8(170, 240, 170), Color::Rgb8(40, 160, 120)}};
  const Vec2 half{size * 0.34f, size * 0.26f};
  for (int i = 0; i < 3; ++i) {
    const Vec2 c = centre + Vec2{(i - 1) * size * 0.16f, (i - 1) * size * 0.12f - size * 0.08f};
    const Sdf frame = RoundedBox(c, half, size * 0.04f);
    cv.Glow(frame, Color(0, 0, 0, 0.35f), size * 0.04f);
    cv.Draw(RoundedBox(c, half + Vec2{size * 0.02f, size * 0.02f}, size * 0.05f), Color::White());
    const Color top = skies[i][0], bottom = skies[i][1];
    cv.Draw(frame, [top, bottom, c, half](Vec2 p) {
      return engine::Lerp(top, bottom, (p.y - c.y + half.y) / (2 * half.y));
    });
    // A hill and a sun, so each reads as a picture.
    cv.Draw(Intersect(frame, Circle(c + Vec2{-half.x * 0.3f, half.y * 1.6f}, half.y * 1.2f)),
            Color(1, 1, 1, 0.35f));
    cv.Draw(Circle(c + Vec2{half.x * 0.5f, -half.y * 0.4f}, half.y * 0.22f),
            Color(1, 1, 0.85f, 0.9f));
  }
  const Vec2 t = centre + Vec2{size * 0.2f, size * 0.3f};
  const Vec2 th{size * 0.2f, size * 0.1f};
  Sdf ticket = Subtract(
      RoundedBox(t, th, size * 0.02f),
      Union(Circle(t + Vec2{-th.x, 0}, th.y * 0.4f), Circle(t + Vec2{th.x, 0}, th.y * 0.4f)));
  cv.Glow(ticket, Color(0, 0, 0, 0.35f), size * 0.03f);
  cv.Draw(ticket, Color::Rgb8(255, 200, 64));
  cv.Draw(Star(t, th.y * 0.7f, th.y * 0.3f, 5, 0), Color::White());
}

void PaintIllustration(Canvas& cv, Promotion promotion, Vec2 centre, float size) {
  switch (promotion) {
    case Promotion::BigBoard:
      PaintBoard(cv, centre - Vec2{size / 2, size / 2}, size / 8, 8, false);
      break;
    case Promotion::Blocks:
      PaintBoard(cv, centre - Vec2{size / 2, size / 2}, size / 7, 7, true);
      break;
    case Promotion::Backgrounds:
      PaintBackgrounds(cv, centre, size);
      break;
  }
}

std::string Key(const char* what, Promotion promotion) {
  return std::string(what) + std::to_string(static_cast<int>(promotion));
}

}  // namespace

PictureRef AdvertBanner(Promotion promotion) {
  const float w = 960, h = 150;
  return PaintInBands(int(w), int(h), Key("advert-banner-", promotion), false, [&](Canvas& cv) {
    const Sdf strip = RoundedBox({w / 2, h / 2}, {w / 2 - 2, h / 2 - 2}, 22);
    cv.Draw(strip, [w](Vec2 p) { return Ground(p, w); });
    cv.Draw(Subtract(strip, RoundedBox({w / 2, h / 2}, {w / 2 - 6, h / 2 - 6}, 18)),
            Color(1, 1, 1, 0.35f));
    PaintIllustration(cv, promotion, {h / 2 + 6, h / 2}, h - 34);
    // A play arrow at the right end, the usual sign of "more inside".
    cv.Draw(Circle({w - 62, h / 2}, 34), Color(1, 1, 1, 0.92f));
    cv.Draw([tri = Polygon({w - 58, h / 2}, 17, 3, 30)](Vec2 p) { return tri(p) - 2; },
            Color::Rgb8(44, 52, 120));
  });
}

PictureRef AdvertCard(Promotion promotion) {
  const float w = 840, h = 1180;
  return PaintInBands(int(w), int(h), Key("advert-card-", promotion), false, [&](Canvas& cv) {
    const Sdf card = RoundedBox({w / 2, h / 2}, {w / 2 - 4, h / 2 - 4}, 48);
    cv.Draw(card, [w, h](Vec2 p) {
      return engine::Lerp(Ground(p, w), Color::Rgb8(24, 28, 64), p.y / h * 0.6f);
    });
    // Soft light behind the illustration.
    cv.Glow(Circle({w / 2, 400}, 180), Color(1, 1, 1, 0.18f), 220);
    PaintIllustration(cv, promotion, {w / 2, 400}, 520);
  });
}

PictureRef CloseCross() {
  return Cached("advert-close", [] {
    Canvas cv(128, 128);
    cv.Draw(Union(Segment({36, 36}, {92, 92}, 10), Segment({92, 36}, {36, 92}, 10)), Color::White(),
            1.5f);
    return cv.ToPicture("advert-close");
  });
}

}  // namespace pairpath::art
