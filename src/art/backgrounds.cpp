/*
 * Paints the game's background pictures from code and hands them out through two holders, one for
 * full pictures and one for thumbnails. A cached call wraps the index, builds a name from the
 * index and any requested sizes, and passes the holder a function that runs the table's painter.
 * Painters work in 1080 × 1920 design units, and the scenic ones lay far layers first. Since a
 * painting is repeated for each band, its random draws must come in the same number and order each
 * time, before any shape is skipped.
 */
#include "art/backgrounds.h"

#include <array>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "background_painter.h"
#include "drawing.h"
#include "picture_cache.h"

namespace pairpath::art {

namespace {

constexpr float kPi = 3.14159265358979323846f;
using C = Color;

C Rgb(int r, int g, int b, int a = 255) {
  return C::Rgb8(r, g, b, a);
}

// Rolling hills or dunes: a few slow sine waves around a base line.
auto Hills(float base, float a1, float f1, float p1, float a2 = 0, float f2 = 0, float p2 = 0) {
  // y runs down, so a crest is the smallest value: Night Sky's first ridge, 1640 with waves of 40
  // and 18, stays between 1582 and 1698. Capturing by value lets the curve outlive this call.
  return [=](float x) { return base + a1 * std::sin(x * f1 + p1) + a2 * std::sin(x * f2 + p2); };
}

void NightSky(BackgroundPainter& b) {
  b.Gradient({{0, Rgb(8, 12, 40)}, {0.6f, Rgb(22, 34, 92)}, {1, Rgb(40, 56, 124)}});
  b.Sparkles(160, {0, 0}, {1080, 1500}, 1.5f, 5, C::White(), 0.35f, 0.95f, 3);
  const Vec2 moon = b.P(860, 760);
  // The cutting disc sits 31.6 units up and to the right with radius 56. It reaches only 24.4
  // units toward the lower left, leaving the crescent 39.6 thick there, and passes the moon's rim
  // on the other side.
  Sdf crescent = Subtract(Circle(moon, b.L(64)), Circle(moon + b.P(26, -18), b.L(56)));
  b.cv.Glow(Circle(moon, b.L(60)), Rgb(255, 240, 200, 40), b.L(90));
  b.cv.Draw(crescent, Rgb(255, 246, 214), 1.5f);
  b.Ground(Hills(1640, 40, 0.006f, 1.0f, 18, 0.017f, 0.3f), Rgb(20, 28, 70));
  b.Ground(Hills(1760, 30, 0.008f, 4.0f, 12, 0.021f, 2.0f), Rgb(10, 14, 40));
}

void Dusk(BackgroundPainter& b) {
  // The glow of the set sun stays low, under the board, where the hills meet the sky.
  b.Gradient({{0, Rgb(28, 16, 66)},
              {0.36f, Rgb(70, 30, 104)},
              {0.66f, Rgb(150, 62, 116)},
              {0.78f, Rgb(236, 120, 100)},
              {0.81f, Rgb(255, 176, 110)}});
  // The sun spans rows 1450 to 1670, so the hills drawn later hide its lower part.
  const Vec2 sun = b.P(540, 1560);
  b.cv.Glow(Circle(sun, b.L(100)), Rgb(255, 214, 150, 80), b.L(200));
  b.cv.Draw(Circle(sun, b.L(110)), Rgb(255, 226, 150));
  // Birds: two strokes each, far off.
  for (int k = 0; k < 5; ++k) {
    // Braced initialisers are evaluated left to right, so x is drawn before y and the sequence
    // stays fixed.
    const Vec2 c{b.Random(120, 960), b.Random(1040, 1300)};
    const float w = b.Random(14, 24);
    // The wings meet at c and both tips lie higher, by 0.4 and 0.5 of w.
    Sdf bird = Union(Segment(b.P(c.x - w, c.y - w * 0.4f), b.P(c), b.L(2.6f)),
                     Segment(b.P(c), b.P(c.x + w, c.y - w * 0.5f), b.L(2.6f)));
    b.cv.Draw(bird, Rgb(60, 24, 70, 200));
  }
  b.Ground(Hills(1570, 30, 0.007f, 0.5f, 14, 0.019f, 1.0f), Rgb(110, 48, 96));
  b.Ground(Hills(1660, 40, 0.005f, 2.5f, 18, 0.016f, 0.1f), Rgb(64, 26, 72));
  b.Ground(Hills(1760, 34, 0.006f, 4.2f, 12, 0.023f, 1.7f), Rgb(32, 14, 44));
}

void DeepSea(BackgroundPainter& b) {
  b.Gradient({{0, Rgb(14, 80, 122)}, {0.5f, Rgb(8, 48, 92)}, {1, Rgb(4, 18, 46)}});
  // Shafts of light from the surface, narrowing to nothing as they go down.
  for (int k = 0; k < 5; ++k) {
    const float x = 80 + k * 230 + b.Random(-40, 40);
    const float lean = b.Random(-160, 160), length = b.Random(1100, 1500);
    Sdf shaft = ConvexPolygon({b.P(x - 60, 0), b.P(x + 60, 0), b.P(x + lean, length)});
    b.cv.Draw(shaft, C(0.7f, 0.95f, 1, 0.07f), b.L(36));
  }
  for (int k = 0; k < 46; ++k) {
    const Vec2 c{b.Random(40, 1040), b.Random(200, 1800)};
    const float r = b.Random(6, 24);
    // The skip comes after the draws for this bubble. Were it earlier, a band without the bubble
    // would leave the random sequence at another place, and later shapes would not match across
    // bands.
    if (b.Misses(c.y, r + 2))
      continue;
    // 0.16 × r is only 0.96 for the smallest bubble, so the floor of 2 takes over below r = 12.5
    // and keeps the outline visible.
    b.cv.Draw(Ring(b.P(c), b.L(r), b.L(std::max(2.0f, r * 0.16f))), Rgb(200, 240, 255, 90));
    b.cv.Draw(Circle(b.P(c.x - r * 0.35f, c.y - r * 0.35f), b.L(r * 0.22f)),
              Rgb(230, 250, 255, 120));
  }
  // Swaying weed on the sea floor, a stroke at a time: one colour, so the strokes may overlap.
  for (int k = 0; k < 9; ++k) {
    const float x0 = b.Random(20, 1060), h = b.Random(180, 420), phase = b.Random(0, 6);
    // The weed stands on row 1920, so its middle is h / 2 above that. With h = 400 the test covers
    // rows 1500 to 1940, the extra 20 leaving room for the stroke's thickness.
    if (b.Misses(1920 - h / 2, h / 2 + 20))
      continue;
    Vec2 last{x0, 1920};
    for (int i = 1; i <= 8; ++i) {
      const Vec2 next{x0 + 22 * std::sin(phase + i * 0.8f), 1920 - h * i / 8};
      // The stroke value falls from 9.2 at the root to 3.6 at the tip.
      b.cv.Draw(Segment(b.P(last), b.P(next), b.L(10 - i * 0.8f)), Rgb(6, 60, 62));
      last = next;
    }
  }
  b.Ground(Hills(1830, 26, 0.009f, 0.7f, 10, 0.03f, 2.2f), Rgb(10, 30, 44));
}

void Pine(BackgroundPainter& b, float x, float base, float h, Color c) {
  if (b.Misses(base - h / 2, h / 2 + 4))
    return;
  // Trunk and three tiers, each drawn alone: one colour, and each is passed over on its own.
  const float w = h * 0.36f;
  // The trunk's top is 0.14 h above the base, just inside the lowest tier, which ends at 0.12 h,
  // so no gap shows between them.
  b.cv.Draw(RoundedBox(b.P(x, base - h * 0.06f), {b.L(w * 0.09f), b.L(h * 0.08f)}, 0), c);
  for (int t = 0; t < 3; ++t) {
    // For base 1260 and h 300 the tiers span rows 960 to 1128, 1026 to 1176 and 1092 to 1224. Each
    // starts above the foot of the one before, and half grows from 59.4 to 106.9, which gives the
    // stepped outline.
    const float top = base - h + t * h * 0.22f, bottom = base - h * 0.12f - (2 - t) * h * 0.16f;
    const float half = w * (0.55f + t * 0.22f);
    b.cv.Draw(ConvexPolygon({b.P(x, top), b.P(x + half, bottom), b.P(x - half, bottom)}), c);
  }
}

void Forest(BackgroundPainter& b) {
  b.Gradient({{0, Rgb(10, 36, 40)}, {0.55f, Rgb(24, 74, 62)}, {1, Rgb(8, 28, 26)}});
  // A band of mist whose box runs from x = -160 to 1240, so its rounded ends fall outside the
  // picture.
  b.cv.Draw(RoundedBox(b.P(540, 1080), {b.L(700), b.L(60)}, b.L(60)), Rgb(200, 240, 220, 26),
            b.L(80));
  const struct {
    float base, hMin, hMax;
    Color c;
    int count;
  } layers[] = {{1260, 240, 340, Rgb(34, 88, 72), 11},
                {1480, 320, 440, Rgb(20, 60, 50), 9},
                {1760, 420, 560, Rgb(8, 32, 28), 7}};
  for (const auto& layer : layers) {
    // The ridge stays 8 to 32 units above layer.base, while the pines stand 0 to 30 below it, so
    // no tree's foot hangs over the sky.
    b.Ground([&](float x) { return layer.base - 20 + 12 * std::sin(x * 0.01f + layer.base); },
             layer.c);
    // Each pine gets its own slot and a random place within it, which avoids both bunching and an
    // even fence. With 11 trees a slot is about 98 units, and the first tree lands between 10 and
    // 88.
    for (int k = 0; k < layer.count; ++k)
      Pine(b, (k + b.Random(0.1f, 0.9f)) * 1080 / layer.count, layer.base + b.Random(0, 30),
           b.Random(layer.hMin, layer.hMax), layer.c);
  }
  b.Sparkles(40, {40, 700}, {1040, 1500}, 3, 7, Rgb(214, 255, 120), 0.5f, 0.9f, 4);
}

Sdf Blossom(Vec2 c, float r) {
  Sdf s = Circle(c, r * 0.3f);
  for (int i = 0; i < 5; ++i) {
    // Five petals 72 degrees apart, the first pointing up because y runs down. Each disc is
    // centred 0.55 r out with radius 0.45 r, so the flower reaches exactly r.
    const float a = -kPi / 2 + i * 2 * kPi / 5;
    s = Union(s, Circle({c.x + r * 0.55f * std::cos(a), c.y + r * 0.55f * std::sin(a)}, r * 0.45f));
  }
  return s;
}

Sdf Petal(Vec2 c, float r, float angle) {
  // The petal is the lens shared by two discs whose centres are 1.1 r apart: 0.9 r thick along
  // angle and about 1.67 r long across it. The lens looks the same after half a turn, so angles
  // from 0 to pi cover all its directions.
  const Vec2 n{std::cos(angle) * r * 0.55f, std::sin(angle) * r * 0.55f};
  return Intersect(Circle(c + n, r), Circle(c - n, r));
}

void SakuraNight(BackgroundPainter& b) {
  b.Gradient({{0, Rgb(34, 14, 48)}, {0.6f, Rgb(76, 32, 86)}, {1, Rgb(38, 16, 50)}});
  b.cv.Glow(Circle(b.P(200, 820), b.L(40)), Rgb(255, 230, 240, 36), b.L(260));
  // A branch reaching in from the right, blossoms along it.
  const Vec2 joints[] = {{1100, 760}, {900, 820}, {720, 780}, {560, 860}, {420, 830}};
  // Five joints make four strokes, thinning 18, 14.5, 11, 7.5 toward the tip. The first joint lies
  // at x = 1100, past the right edge, so the branch's cut end stays out of sight.
  for (int i = 0; i + 1 < 5; ++i)
    b.cv.Draw(Segment(b.P(joints[i]), b.P(joints[i + 1]), b.L(18 - i * 3.5f)), Rgb(30, 10, 28));
  b.cv.Draw(Segment(b.P(900, 820), b.P(820, 960), b.L(8)), Rgb(30, 10, 28));
  b.cv.Draw(Segment(b.P(720, 780), b.P(660, 680), b.L(7)), Rgb(30, 10, 28));
  const Vec2 flowers[] = {{880, 800}, {820, 960}, {660, 680}, {740, 800}, {560, 850},  {430, 820},
                          {990, 770}, {610, 760}, {780, 900}, {500, 900}, {1040, 820}, {700, 720}};
  for (Vec2 f : flowers) {
    const float r = b.Random(26, 40);
    b.cv.Draw(Blossom(b.P(f), b.L(r)), Rgb(255, 190, 214));
    b.cv.Draw(Circle(b.P(f), b.L(r * 0.2f)), Rgb(214, 80, 130));
  }
  for (int k = 0; k < 70; ++k) {
    const Vec2 c{b.Random(0, 1080), b.Random(0, 1920)};
    const float r = b.Random(8, 15), angle = b.Random(0, kPi);
    const int alpha = int(b.Random(90, 200));
    if (!b.Misses(c.y, r * 2))
      b.cv.Draw(Petal(b.P(c), b.L(r), angle), Rgb(255, 184, 210, alpha));
  }
}

// Curtains of light hang above a wavy lower edge and fade upward. Their edges and rays depend on
// the column only, so they are worked out once a column, and only for the bands they reach.
void AuroraCurtains(BackgroundPainter& b) {
  // Covers rows 625 to 1305. The highest light is 1000 - 84 - 260 = 656 and the lowest 1180 + 84 +
  // 27 = 1291, so changing the waves or heights below means checking these numbers again. No
  // random draws are made here, so returning early does not disturb the sequence.
  if (b.Misses(965, 340))
    return;
  const float s = b.s;
  const int width = b.cv.Width();
  std::vector<std::array<float, 3>> edges(width), rays(width);
  // The extreme start values lose to the first curtain's rows in the min and max below.
  std::vector<float> top(width, 1e9f), bottom(width, -1e9f);  // the lit rows of each column
  for (int x = 0; x < width; ++x) {
    const float dx = (x + 0.5f) / s;
    for (int k = 0; k < 3; ++k) {
      edges[x][k] =
          1000 + k * 90 + 60 * std::sin(dx * 0.006f + k * 2.1f) + 24 * std::sin(dx * 0.021f + k);
      // The first factor ripples between 0.5 and 1 across the columns to form the rays; the second
      // dims the curtains behind, 0.5, 0.38, then 0.26.
      rays[x][k] = (0.75f + 0.25f * std::sin(dx * 0.09f + k * 5)) * (0.5f - k * 0.12f);
      top[x] = std::min(top[x], edges[x][k] - (260 - k * 40));
      bottom[x] = std::max(bottom[x], edges[x][k] + 0.15f * (260 - k * 40));
    }
  }
  // Only the lit rows are painted; the edges' slope stays below 1.4, hence the factor.
  Sdf band = [&](Vec2 px) {
    // Clamped so that a point beyond either side still reads a valid column.
    const int column = std::clamp(int(px.x), 0, width - 1);
    return std::max(top[column] * s - px.y, px.y - bottom[column] * s) * 0.7f;
  };
  b.cv.Draw(
      band,
      [&](Vec2 px) {
        const int column = std::clamp(int(px.x), 0, width - 1);
        const float y = px.y / s;
        float glow = 0;
        for (int k = 0; k < 3; ++k) {
          const float up = (edges[column][k] - y) / (260 - k * 40);
          // up is 0 at the curtain's lower edge and 1 at its top. Light is full at the edge, fades
          // by the square upward (a quarter at up = 0.5) and falls off in a straight line below,
          // reaching 0 at -0.15. Both ends meet 0, so no border shows.
          if (up > -0.15f && up < 1)
            glow += (up < 0 ? 1 + up / 0.15f : (1 - up) * (1 - up)) * rays[column][k];
        }
        glow = std::min(glow, 1.0f);
        // Green at row 1150 and below, turning violet by row 700.
        const float t = std::clamp((1150 - y) / 450, 0.0f, 1.0f);
        return engine::Lerp(C(0.35f, 1, 0.68f), C(0.62f, 0.4f, 1), t).WithAlpha(glow * 0.55f);
      },
      1);
}

void Aurora(BackgroundPainter& b) {
  b.Gradient({{0, Rgb(4, 10, 30)}, {0.55f, Rgb(8, 32, 58)}, {1, Rgb(6, 20, 36)}});
  b.Sparkles(120, {0, 0}, {1080, 1500}, 1.2f, 4, C::White(), 0.3f, 0.9f, 2.5f);
  AuroraCurtains(b);
  b.Ground(Hills(1620, 70, 0.011f, 0.4f, 24, 0.031f, 1.3f), Rgb(12, 24, 44));
  b.Ground(Hills(1760, 40, 0.008f, 2.2f, 16, 0.027f, 0.2f), Rgb(6, 12, 26));
}

void Ichimatsu(BackgroundPainter& b) {
  const float s = b.s;
  const C light = Rgb(22, 68, 58), dark = Rgb(14, 46, 40);
  b.cv.Shade(
      [=](Vec2 px) {
        const Vec2 p = px / s;
        // The parity of column plus row picks the colour: the point (130, 70) gives 1 + 1 = 2, so
        // dark. The 60 shifts the rows by half a square.
        const int i = int(std::floor(p.x / 120)) + int(std::floor((p.y + 60) / 120));
        const C base = (i & 1) ? light : dark;
        // Lighter a little above the middle, darker toward the top and the bottom.
        const float dy = p.y / 1920 - 0.35f;
        // The peak of 1.1 is at row 672; the top edge gets about 0.99 and the bottom about 0.72.
        const float shade = 1.1f - 0.9f * dy * dy;
        return C(base.r * shade, base.g * shade, base.b * shade);
      },
      b.L(240));
}

void Seigaiha(BackgroundPainter& b) {
  const float s = b.s;
  constexpr float R = 96, step = R / 2;
  const C rings[] = {Rgb(20, 40, 86), Rgb(34, 60, 112), Rgb(20, 40, 86), Rgb(34, 60, 112),
                     Rgb(48, 78, 130)};
  b.cv.Shade(
      [=](Vec2 px) {
        const Vec2 p = px / s;
        // Later rows overlap earlier ones: the first row from below whose scale covers p wins.
        const int last = int(std::floor((p.y + R) / step));
        // Rows are 48 units apart and scales have radius 96, so four rows are enough. For y = 100,
        // last is 4 and the centres tried lie at 192, 144, 96 and 48; the next, at 0, is already
        // more than a radius away.
        for (int j = last; j >= last - 3; --j) {
          const float cy = j * step;
          const float off = (j & 1) ? R : 0;
          // Takes the nearest centre in this row. Centres are 192 apart and odd rows shift by 96,
          // so x = 250 in an odd row rounds 154 / 192 to 1 and gives 288.
          const float cx = std::round((p.x - off) / (2 * R)) * 2 * R + off;
          const float d = std::sqrt((p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy));
          if (d < R) {
            // Each ring is 19.2 wide. At d = 56 the ring is 2 and 1.6 units remain to its outer
            // edge, below 2.5, so the pixel is darkened. The min keeps rounding just under R from
            // indexing past the last colour.
            const int ring = std::min(4, int(d / (R / 5)));
            const float edge = R / 5 * (ring + 1) - d;  // a thin dark gap between rings
            const C c = rings[ring];
            const float k = (edge < 2.5f ? 0.7f : 1.0f) * (1.05f - 0.25f * p.y / 1920);
            return C(c.r * k, c.g * k, c.b * k);
          }
        }
        return rings[0];
      },
      b.L(2 * R));
}

void Dunes(BackgroundPainter& b) {
  // The last stop is at row 1190, and the sky keeps that colour below it. The first ridge begins
  // no lower than row 1230, so the flat part is hardly seen.
  b.Gradient({{0, Rgb(20, 16, 52)}, {0.45f, Rgb(62, 36, 92)}, {0.62f, Rgb(150, 80, 104)}});
  b.Sparkles(110, {0, 0}, {1080, 1000}, 1.2f, 4, C::White(), 0.3f, 0.9f, 2.5f);
  // With radius 86 the moon ends at row 1086, just above the first ridge's highest possible crest
  // at 1090.
  const Vec2 moon = b.P(300, 1000);
  b.cv.Glow(Circle(moon, b.L(80)), Rgb(255, 236, 200, 60), b.L(200));
  b.cv.Draw(Circle(moon, b.L(86)), Rgb(255, 238, 206));
  b.Ground(Hills(1160, 50, 0.004f, 1.0f, 20, 0.011f, 0.2f), Rgb(124, 64, 72));
  b.Ground(Hills(1330, 70, 0.0035f, 3.0f, 18, 0.012f, 1.2f), Rgb(92, 46, 62));
  b.Ground(Hills(1520, 60, 0.005f, 5.0f, 22, 0.009f, 2.0f), Rgb(62, 30, 50));
  b.Ground(Hills(1720, 50, 0.004f, 0.3f, 16, 0.014f, 0.9f), Rgb(36, 18, 36));
}

void House(BackgroundPainter& b, Vec2 at, float w) {
  const C wall = Rgb(32, 38, 66), lit = Rgb(255, 206, 120);
  // at is the middle of the wall's foot. The wall is 0.6 w high and the roof starts at 0.58 w,
  // overlapping it slightly so that no sky shows between them.
  b.cv.Draw(RoundedBox(b.P(at.x, at.y - w * 0.3f), {b.L(w * 0.5f), b.L(w * 0.3f)}, 0), wall);
  b.cv.Draw(ConvexPolygon({b.P(at.x - w * 0.62f, at.y - w * 0.58f),
                           b.P(at.x + w * 0.62f, at.y - w * 0.58f), b.P(at.x, at.y - w * 1.05f)}),
            Rgb(236, 242, 255));
  // The window's glow goes on after the wall and roof, so that it falls on them, and before the
  // pane, which stays crisp.
  b.cv.Glow(RoundedBox(b.P(at.x, at.y - w * 0.32f), {b.L(w * 0.12f), b.L(w * 0.1f)}, 0),
            lit.WithAlpha(0.4f), b.L(w * 0.3f));
  b.cv.Draw(RoundedBox(b.P(at.x, at.y - w * 0.32f), {b.L(w * 0.12f), b.L(w * 0.1f)}, 0), lit);
}

void SnowyNight(BackgroundPainter& b) {
  b.Gradient({{0, Rgb(16, 24, 54)}, {1, Rgb(46, 62, 102)}});
  b.Ground(Hills(1590, 46, 0.005f, 0.8f, 14, 0.017f, 0.1f), Rgb(58, 74, 116));
  House(b, {230, 1570}, 110);
  House(b, {820, 1600}, 90);
  b.Ground(Hills(1720, 30, 0.007f, 3.1f, 12, 0.02f, 1.0f), Rgb(70, 88, 130));
  // A glow of 0 turns the halos off, so these read as snow rather than lights.
  b.Sparkles(200, {0, 0}, {1080, 1920}, 2, 7, C::White(), 0.3f, 0.85f, 0);
  for (int k = 0; k < 14; ++k) {
    const Vec2 c{b.Random(40, 1040), b.Random(40, 1500)};
    const float r = b.Random(14, 26);
    Sdf flake = Circle(b.P(c), b.L(r * 0.18f));
    for (int i = 0; i < 3; ++i) {
      // Three full diameters 60 degrees apart make the six arms.
      const float a = i * kPi / 3;
      const Vec2 d{r * std::cos(a), r * std::sin(a)};
      flake = Union(flake, Segment(b.P(c - d), b.P(c + d), b.L(2.2f)));
    }
    b.cv.Draw(flake, Rgb(235, 242, 255, 110));
  }
}

void Lantern(BackgroundPainter& b, Vec2 at, float h) {
  const float w = h * 0.72f;
  const C red = Rgb(226, 62, 46), cap = Rgb(40, 16, 18);
  b.cv.Glow(Circle(b.P(at), b.L(w * 0.5f)), Rgb(255, 140, 60, 70), b.L(h * 0.9f));
  // The shading function receives pixels, so at.x is scaled before use. The blend is 0 at the
  // lantern's middle, the bright tone, and 1 at its sides, the red, which makes the body look
  // round and lit from inside.
  b.cv.Draw(RoundedBox(b.P(at), {b.L(w / 2), b.L(h / 2)}, b.L(w * 0.45f)), [&](Vec2 p) {
    return engine::Lerp(Rgb(255, 150, 90), red, std::abs(p.x - at.x * b.s) / b.L(w / 2));
  });
  for (int i = -1; i <= 1; ++i)
    b.cv.Draw(RoundedBox(b.P(at.x, at.y + i * h * 0.22f), {b.L(w * 0.5f), b.L(1.6f)}, 0),
              Rgb(150, 30, 30, 160));
  // The caps are centred on the body's top and bottom edges and drawn last, so they cover its
  // rounded ends.
  b.cv.Draw(RoundedBox(b.P(at.x, at.y - h / 2), {b.L(w * 0.26f), b.L(h * 0.07f)}, b.L(3)), cap);
  b.cv.Draw(RoundedBox(b.P(at.x, at.y + h / 2), {b.L(w * 0.26f), b.L(h * 0.07f)}, b.L(3)), cap);
}

void Lanterns(BackgroundPainter& b) {
  b.Gradient({{0, Rgb(36, 8, 24)}, {0.5f, Rgb(70, 18, 34)}, {1, Rgb(24, 6, 18)}});
  for (int k = 0; k < 36; ++k) {
    const Vec2 c{b.Random(0, 1080), b.Random(600, 1700)};
    const float r = b.Random(20, 70);
    const int alpha = int(b.Random(14, 40));
    // The extra 6 matches the soft edge passed to Draw, so a disc is not dropped while its blur
    // still reaches the band.
    if (!b.Misses(c.y, r + 6))
      b.cv.Draw(Circle(b.P(c), b.L(r)), Rgb(255, 170, 90, alpha), b.L(6));
  }
  // Two strings of lanterns sagging across the sky.
  for (int row = 0; row < 2; ++row) {
    const float y0 = 700 + row * 640, sag = 70;
    // A parabola lowest at x = 540, where it hangs the full 70 below y0. It returns to y0 at x =
    // -20 and 1100, so at the picture's sides it has sagged by only about 5.
    auto rope = [=](float x) { return y0 + sag * (1 - std::pow((x - 540) / 560, 2.0f)); };
    // Vertical distance overstates the true distance where the rope slopes. Its slope within the
    // picture is at most 0.24, for which the exact factor would be about 0.97, so 0.9 stays on the
    // low side.
    b.cv.Draw([&](Vec2 p) { return std::abs(p.y - b.L(rope(p.x / b.s))) * 0.9f - b.L(1.6f); },
              Rgb(20, 6, 10));
    for (int k = 0; k < 6; ++k) {
      const float x = 90 + k * 180 + row * 90;
      // The second row is shifted by 90, so its sixth lantern would sit at x = 1080, half off the
      // picture. That row therefore has five and the first has six.
      if (x > 1040)
        continue;
      Lantern(b, {x, rope(x) + 60}, 92);
    }
  }
}

void MilkyWay(BackgroundPainter& b) {
  b.Gradient({{0, Rgb(6, 6, 22)}, {1, Rgb(24, 14, 46)}});
  b.Sparkles(140, {0, 0}, {1080, 1920}, 1.2f, 4, C::White(), 0.3f, 0.9f, 2.5f);
  // Both ends lie outside the picture, at x = -120 and 1200. These points, width and the star
  // offsets are already in pixels.
  const Vec2 a = b.P(-120, 1560), e = b.P(1200, 760);
  const float width = b.L(190);
  // The band runs from edge to edge, so its distance is the distance to a line.
  const Vec2 along = (e - a) / Distance(a, e), across{-along.y, along.x};
  // across is a unit vector at right angles to the band, so this dot product is the distance from
  // its centre line.
  auto offAxis = [=](Vec2 p) { return std::abs((p.x - a.x) * across.x + (p.y - a.y) * across.y); };
  const C core = Rgb(226, 214, 255), rim = Rgb(120, 90, 200);
  b.cv.Draw([&](Vec2 p) { return offAxis(p) - width; },
            [&](Vec2 p) {
              // t is 1 on the centre line and 0 at the rim. Halfway out it is 0.5, which leaves a
              // quarter of the core colour and an alpha of 0.085, so the band fades without a
              // visible border.
              const float t = std::clamp(1 - offAxis(p) / width, 0.0f, 1.0f);
              return engine::Lerp(rim, core, t * t).WithAlpha(0.34f * t * t);
            },
            b.L(30));
  for (int k = 0; k < 420; ++k) {
    // The sum of two uniform draws less 1 lies between -1 and 1 and favours 0, so stars crowd
    // toward the middle of the band.
    const float t = b.Random(), off = (b.Random() + b.Random() - 1) * width * 0.9f;
    const Vec2 dir = (e - a) / Distance(a, e);
    const Vec2 at = a + (e - a) * t + Vec2{-dir.y, dir.x} * off;
    const float r = b.Random(0.8f, 2.6f);
    const int alpha = int(b.Random(90, 230));
    // at is in pixels while Misses expects design units, hence the division.
    if (!b.Misses(at.y / b.s, r + 2))
      b.cv.Draw(Circle(at, b.L(r)), Rgb(255, 250, 240, alpha));
  }
}

void Kikko(BackgroundPainter& b) {
  const float s = b.s;
  constexpr float size = 110;
  const C fill[2] = {Rgb(52, 34, 26), Rgb(62, 42, 30)}, line = Rgb(124, 92, 50);
  b.cv.Shade(
      [=](Vec2 px) {
        const Vec2 p = px / s / size;
        // Nearest centre of two offset rectangular lattices gives the hexagon the point lies in.
        constexpr float ry = 1.7320508f;
        // Gives the offset from the centre of the lattice cell holding v: cell(0.25, 1) is -0.25.
        // Using floor keeps this right for the negative values that the shifted lattice produces.
        auto cell = [](float v, float period) {
          return v - period * std::floor(v / period) - period / 2;
        };
        const Vec2 u{cell(p.x, 1), cell(p.y, ry)};
        const Vec2 v{cell(p.x - 0.5f, 1), cell(p.y - ry / 2, ry)};
        const bool first = u.x * u.x + u.y * u.y < v.x * v.x + v.y * v.y;
        const Vec2 g = first ? u : v;
        // Each term measures along the normal of a pair of sides, so hex is 0 at the centre and
        // 0.5 on the boundary. The hexagon has upright sides at left and right and is 1 wide, or
        // 110 design units.
        const float hex =
            std::max(std::abs(g.x) * 0.5f + std::abs(g.y) * 0.8660254f, std::abs(g.x));
        const float edge = (0.5f - hex) * size;  // design units to the hexagon's edge
        const float dim = 1.05f - 0.3f * px.y / s / 1920;
        C c = fill[first ? 0 : 1];
        // Draws the border, 3.5 units on each side of a shared edge, and an inner hexagon 4 units
        // thick, 14 units in.
        if (edge < 3.5f || std::abs(edge - 14) < 2)
          c = line;
        return C(c.r * dim, c.g * dim, c.b * dim);
      },
      b.L(size));
}

struct Entry {
  const char* japanese;
  const char* english;
  void (*paint)(BackgroundPainter&);
};

// A row's position is its public index and also sets its seed and cache name, so inserting or
// reordering rows changes what an existing index shows. The array size must match the rows: a
// larger one would leave null names and a null painter at the end.
const std::array<Entry, 13> kBackgrounds{{
    {"夜空", "Night Sky", NightSky},
    {"夕焼け", "Sunset Hills", Dusk},
    {"深海", "Deep Sea", DeepSea},
    {"夜の森", "Night Forest", Forest},
    {"夜桜", "Night Blossoms", SakuraNight},
    {"オーロラ", "Aurora", Aurora},
    {"市松模様", "Checkered", Ichimatsu},
    {"青海波", "Ocean Waves", Seigaiha},
    {"月の砂丘", "Moonlit Dunes", Dunes},
    {"雪の夜", "Snowy Night", SnowyNight},
    {"夏祭り", "Summer Festival", Lanterns},
    {"天の川", "Milky Way", MilkyWay},
    {"亀甲", "Tortoiseshell", Kikko},
}};

int Wrap(int index) {
  const int n = BackgroundCount();
  // The % operator keeps the sign of its left side, so n is added before the second one. With 13
  // entries, -1 becomes 12 and 27 becomes 1.
  return ((index % n) + n) % n;
}

std::function<void(Canvas&)> Painting(int index) {
  return [index](Canvas& cv) {
    // A new painter for each call restarts the random sequence, which band painting relies on. The
    // seed uses the index as given: 1 and 14 pick the same painting with different seeds, so the
    // cached functions wrap the index first.
    BackgroundPainter painter(cv, uint32_t(index) + 17);
    kBackgrounds[Wrap(index)].paint(painter);
  };
}

std::string SizedName(const char* what, int index, int width, int height, int shownWidth,
                      int shownHeight) {
  // Both sizes go into the name because either changes the pixels; without them, pictures of
  // different sizes would share one entry.
  return std::string(what) + std::to_string(index) + "-" + std::to_string(width) + "x" +
         std::to_string(height) + "-for-" + std::to_string(shownWidth) + "x" +
         std::to_string(shownHeight);
}

// A full picture is 8 MB and one at a 540 × 960 screen's size 2 MB: only the one shown last is
// kept besides those on screen. Thumbnails are small; the shop's list shows a dozen.
HeldPictures& Fulls() {
  static HeldPictures held(1);
  return held;
}
HeldPictures& Thumbnails() {
  static HeldPictures held(16);
  return held;
}

}  // namespace

PictureRef DrawBackground(int index, int width, int height, std::string name) {
  // Band by band: a band's pixels stay in the cache while every layer is laid on them. Each band
  // runs the whole painting with the same seed, so the bands join without a seam.
  return PaintInBands(width, height, std::move(name), true, Painting(index));
}

PictureRef DrawBackgroundSampled(int index, int paintWidth, int paintHeight, int width, int height,
                                 int shownWidth, int shownHeight, std::string name) {
  return PaintSampled(paintWidth, paintHeight, width, height, shownWidth, shownHeight,
                      std::move(name), true, Painting(index));
}

int BackgroundCount() {
  return int(kBackgrounds.size());
}

PictureRef Background(int index) {
  // Wrapping before naming gives equal backgrounds one name, so 0 and 13 share a picture.
  index = Wrap(index);
  const std::string name = "bg-" + std::to_string(index);
  return Fulls().Get(
      name, [&] { return DrawBackground(index, kBackgroundWidth, kBackgroundHeight, name); });
}

PictureRef BackgroundSized(int index, int width, int height, int shownWidth, int shownHeight) {
  index = Wrap(index);
  // A reduced picture is made only when it is smaller than the full one both ways and covers a
  // shown area that is not empty. A width of 540 for a shown width of 600, for example, falls back
  // to the full picture.
  if (width >= kBackgroundWidth || height >= kBackgroundHeight || shownWidth <= 0 ||
      shownHeight <= 0 || width < shownWidth || height < shownHeight)
    return Background(index);
  const std::string name = SizedName("bg-", index, width, height, shownWidth, shownHeight);
  // The lambda borrows the name and the parameters by reference, so it must not be kept beyond
  // this call.
  return Fulls().Get(name, [&] {
    return PaintSampled(kBackgroundWidth, kBackgroundHeight, width, height, shownWidth, shownHeight,
                        name, true, Painting(index));
  });
}

PictureRef BackgroundThumbnail(int index) {
  index = Wrap(index);
  const std::string name = "bg-thumb-" + std::to_string(index);
  return Thumbnails().Get(
      name, [&] { return DrawBackground(index, kThumbnailWidth, kThumbnailHeight, name); });
}

PictureRef BackgroundThumbnailSized(int index, int width, int height, int shownWidth,
                                    int shownHeight) {
  index = Wrap(index);
  // The same conditions as in BackgroundSized, measured against the thumbnail's size.
  if (width >= kThumbnailWidth || height >= kThumbnailHeight || shownWidth <= 0 ||
      shownHeight <= 0 || width < shownWidth || height < shownHeight)
    return BackgroundThumbnail(index);
  const std::string name = SizedName("bg-thumb-", index, width, height, shownWidth, shownHeight);
  return Thumbnails().Get(name, [&] {
    return DrawBackgroundSampled(index, kThumbnailWidth, kThumbnailHeight, width, height,
                                 shownWidth, shownHeight, name);
  });
}

std::string_view BackgroundName(int index, bool japanese) {
  const Entry& e = kBackgrounds[Wrap(index)];
  // The view points at a string literal in the table, so it stays valid for the whole run and
  // callers need no copy.
  return japanese ? e.japanese : e.english;
}

}  // namespace pairpath::art
