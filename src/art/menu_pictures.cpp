/*
 * Draws the menu symbols, the stage button face and the progress bar from distance shapes,
 * negative inside and positive outside, with y running downward. GlyphShape picks the shape for a
 * symbol, MenuGlyph paints it white, and Cached keeps the result under its key, so later calls
 * only look it up. The shapes are placed by hand for a 128-unit square, so kGlyphSize cannot
 * change without moving them too.
 */
#include "art/menu_pictures.h"

#include <map>
#include <mutex>
#include <string>

#include "art/canvas.h"
#include "picture_cache.h"

namespace pairpath::art {

namespace {

constexpr int kGlyphSize = 128;

Sdf LockShape() {
  Sdf body = RoundedBox({64, 82}, {38, 30}, 10);
  // The cut starts at y = 54, just below the body's top edge at y = 52, so the arch overlaps the
  // body and no gap shows between them.
  Sdf shackle = Subtract(Ring({64, 50}, 24, 10), RoundedBox({64, 78}, {40, 24}, 0));
  Sdf keyhole = Union(Circle({64, 78}, 8), RoundedBox({64, 92}, {4, 10}, 2));
  return Subtract(Union(body, shackle), keyhole);
}

Sdf CheckShape() {
  return Union(Segment({26, 66}, {52, 92}, 11), Segment({52, 92}, {102, 36}, 11));
}

Sdf PlayShape() {
  // A triangle pointing right with softened corners.
  return [inner = Polygon({58, 64}, 30, 3, 30)](Vec2 p) { return inner(p) - 6; };
}

Sdf ChevronShape(bool right) {
  const float tip = right ? 86 : 42;
  const float back = right ? 46 : 82;
  return Union(Segment({back, 28}, {tip, 64}, 12), Segment({tip, 64}, {back, 100}, 12));
}

Sdf HomeShape() {
  Sdf roof = [tri = Polygon({64, 50}, 46, 3, 0)](Vec2 p) { return tri(p) - 4; };
  Sdf house = Union(roof, RoundedBox({64, 86}, {30, 24}, 4));
  // The door runs to y = 112 and the wall ends at y = 110, so the doorway is open at its foot.
  return Subtract(house, RoundedBox({64, 96}, {9, 16}, 3));
}

Sdf GlyphShape(Glyph g) {
  switch (g) {
    case Glyph::Lock:
      return LockShape();
    case Glyph::Check:
      return CheckShape();
    case Glyph::Star:
      return Star({64, 68}, 56, 24, 5, 0);
    case Glyph::Play:
      return PlayShape();
    case Glyph::ArrowLeft:
      return ChevronShape(false);
    case Glyph::ArrowRight:
      return ChevronShape(true);
    case Glyph::Home:
      return HomeShape();
  }
  return Circle({64, 64}, 40);
}

}  // namespace

PictureRef MenuGlyph(Glyph glyph) {
  const int id = static_cast<int>(glyph);
  // One cache serves all the symbols, because they share this lambda; the id in the key is what
  // keeps them apart.
  return Cached("glyph-" + std::to_string(id), [glyph, id] {
    Canvas cv(kGlyphSize, kGlyphSize);
    cv.Draw(GlyphShape(glyph), Color::White(), 1.5f);
    return cv.ToPicture("glyph-" + std::to_string(id));
  });
}

PictureRef StageButtonFace() {
  return Cached("stage-button", [] {
    const int s = 128;
    Canvas cv(s, s);
    cv.Glow(RoundedBox({64, 70}, {54, 52}, 26), Color(0, 0, 0, 0.28f), 6);
    // The lip: a darker copy below the face gives it a pressed-key look once tinted.
    cv.Draw(RoundedBox({64, 68}, {56, 54}, 28), Color::Rgb8(178, 178, 178));
    cv.Draw(RoundedBox({64, 62}, {56, 54}, 28), [](Vec2 p) {
      return engine::Lerp(Color::White(), Color::Rgb8(236, 236, 236), p.y / 128.0f);
    });
    cv.Draw(RoundedBox({64, 30}, {44, 14}, 14), Color(1, 1, 1, 0.45f), 4);
    return cv.ToPicture("stage-button");
  });
}

PictureRef MeterBar() {
  return Cached("meter-bar", [] {
    Canvas cv(48, 24);
    cv.Draw(RoundedBox({24, 12}, {23, 11}, 11), Color::White());
    // The caps end at x = 12 and x = 36, so a border of 12 keeps them round while the middle
    // stretches.
    return cv.ToPicture("meter-bar", false, 12);
  });
}

}  // namespace pairpath::art
