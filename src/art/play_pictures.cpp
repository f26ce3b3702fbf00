/*
 * Paints the game screen's effects, signs and panel parts. The small pictures go through Cached
 * and stay in memory, while the banner and the rays are painted in bands and live only as long as
 * a caller holds them. Overlays for a tile use the same 120 × 148 pixel grid as TileBody, and
 * several take their outline from TopFace, so a change to the body's shape must be repeated there.
 */
#include "art/play_pictures.h"

#include <cmath>

#include "art/canvas.h"
#include "drawing.h"
#include "picture_cache.h"

namespace pairpath::art {

namespace {

constexpr float kPi = 3.14159265358979323846f;
using C = Color;

// The body's top face in TileBody's own pixels (120 × 148): the part a face sits on.
Sdf TopFace(Vec2 offset = {0, 0}, float grow = 0) {
  // The half sizes and the radius grow together, so the straight sides keep their length and the
  // outline moves out evenly.
  return RoundedBox({60 + offset.x, 68 + offset.y}, {52 + grow, 62 + grow}, 14 + grow);
}

// The arms reach r from the centre, as 0.7071 is the sine and cosine of 45 degrees. Segment takes
// half a width, so a bar is twice `width` thick: 6.5 gives 13.
Sdf Cross(Vec2 c, float r, float width) {
  const Vec2 d{r * 0.7071f, r * 0.7071f};
  return Union(Segment(c - d, c + d, width),
               Segment({c.x - d.x, c.y + d.y}, {c.x + d.x, c.y - d.y}, width));
}

}  // namespace

PictureRef RaisedShadow() {
  return Cached("raised-shadow", [] {
    Canvas cv(120, 148);
    cv.Glow(RoundedBox({60, 82}, {46, 56}, 18), C(0, 0, 0, 0.32f), 12);
    return cv.ToPicture("raised-shadow");
  });
}

PictureRef HintGlow() {
  return Cached("hint-glow", [] {
    Canvas cv(120, 148);
    Sdf face = TopFace();
    // A band just inside the edge, bright at the edge and fading inward.
    cv.Draw([face](Vec2 p) { return std::abs(face(p) + 4) - 4; },
            [face](Vec2 p) { return C(1, 1, 1, std::clamp(0.9f + face(p) / 10, 0.25f, 0.9f)); });
    return cv.ToPicture("hint-glow");
  });
}

PictureRef EqualKindEffect() {
  return Cached("equal-kind", [] {
    Canvas cv(164, 192);
    // The body takes x 22 to 142 here, and this outline runs from 18 to 146, so the ring's centre
    // line lies 4 units outside the body.
    Sdf outline = RoundedBox({82, 96}, {64, 78}, 22);
    cv.Glow([outline](Vec2 p) { return std::abs(outline(p)) - 3; }, C(1, 1, 1, 0.55f), 16);
    cv.Draw([outline](Vec2 p) { return std::abs(outline(p)) - 3.5f; }, C::White(), 1.5f);
    // Four sparks at the corners catch the eye when the ring pulses.
    const Vec2 corners[] = {{30, 30}, {134, 30}, {30, 162}, {134, 162}};
    for (Vec2 c : corners)
      cv.Draw(Star(c, 13, 4, 4, 0), C::White());
    return cv.ToPicture("equal-kind");
  });
}

PictureRef AnswerPlate() {
  return Cached("answer-plate", [] {
    // One plain column and row in the middle, for the stretch.
    Canvas cv(49, 49);
    // The size 49 is two borders of 24 and one pixel between them. Stretching that pixel turns the
    // circle into a pill with round ends; the two radii leave a rim 3.5 units thick.
    cv.Draw(Circle({24.5f, 24.5f}, 23), C::Rgb8(60, 52, 44));
    cv.Draw(Circle({24.5f, 24.5f}, 19.5f), C::White());
    return cv.ToPicture("answer-plate", false, 24);
  });
}

PictureRef AnswerFiller() {
  return Cached("answer-filler", [] {
    Canvas cv(120, 148);
    Sdf face = TopFace();
    cv.Draw(face, [face](Vec2 p) {
      // Warm in the middle, stronger toward the rim, so the face on top stays clear.
      const float rim = std::clamp(1 + face(p) / 22, 0.0f, 1.0f);
      // The alpha is 0.62 at the edge, 0.32 at 11 units inside and 0.22 from 22 units inward.
      return C::Rgb8(255, 120, 70).WithAlpha(0.22f + 0.4f * rim * rim);
    });
    cv.Draw([face](Vec2 p) { return std::abs(face(p) + 2.5f) - 2.5f; }, C::Rgb8(240, 70, 50));
    return cv.ToPicture("answer-filler");
  });
}

PictureRef DrawClearBanner() {
  const int w = 960, h = 360;
  // The lambda runs once per band, so it must draw the same thing each time; anything that changed
  // between runs would show as a seam.
  return PaintInBands(w, h, "clear-banner", false, [&](Canvas& cv) {
    const C red = C::Rgb8(214, 48, 60), deep = C::Rgb8(136, 22, 40), gold = C::Rgb8(255, 204, 72);
    // Tails behind the ribbon, each with a notch cut into its end.
    for (int side = -1; side <= 1; side += 2) {
      // The left tail runs from x 180 out to 10, the right one from 780 to 950. The ribbon spans
      // 100 to 860 and covers their inner ends.
      const float x0 = 480 + side * 300, x1 = 480 + side * 470;
      Sdf tail = Subtract(RoundedBox({(x0 + x1) / 2, 214}, {std::abs(x1 - x0) / 2, 62}, 6),
                          Polygon({x1, 214}, 62, 4, 0));
      cv.Glow(tail, C(0, 0, 0, 0.25f), 10);
      cv.Draw(tail, deep);
    }
    Sdf ribbon = [](Vec2 p) {
      // A band that arches gently: its centre line rises toward the middle.
      const float mid = 180 - 26 * std::cos((p.x - 480) / 480 * kPi * 0.5f);
      const float dy = std::abs(p.y - mid) - 78;
      const float dx = std::abs(p.x - 480) - 380;
      // Because the centre line slopes, the vertical distance changes slightly faster than the
      // true one. The factor 0.95 keeps the slope below 1, which Canvas needs to skip blocks
      // correctly, and leaves the edge where it is.
      return std::max(dx, dy * 0.95f);
    };
    cv.Glow(ribbon, C(0, 0, 0, 0.3f), 14);
    cv.Draw(ribbon, [&](Vec2 p) { return engine::Lerp(C::Rgb8(244, 84, 88), red, p.y / h); });
    cv.Draw([ribbon](Vec2 p) { return std::abs(ribbon(p) + 12) - 3; }, gold.WithAlpha(0.9f));
    const Vec2 stars[] = {{130, 52}, {830, 52}, {480, 28}, {300, 318}, {660, 318}};
    const float sizes[] = {30, 30, 24, 20, 20};
    for (int i = 0; i < 5; ++i) {
      Sdf s = Star(stars[i], sizes[i], sizes[i] * 0.45f, 5, 0);
      cv.Glow(s, gold.WithAlpha(0.5f), 10);
      cv.Draw(s, gold);
    }
  });
}

PictureRef ClearBanner() {
  // Held only while a screen holds it (1.4 MB); the game screen paints it on a worker.
  static HeldPictures held(0);
  // With keep 0 the holder has just a weak reference after Get returns. The caller must store the
  // result, or the next call paints the banner again.
  return held.Get("clear-banner", DrawClearBanner);
}

PictureRef TicketPicture() {
  return Cached("ticket", [] {
    Canvas cv(200, 120);
    Sdf body = RoundedBox({100, 60}, {92, 50}, 12);
    // Half-round notches on both ends, as a ticket has.
    body = Subtract(Subtract(body, Circle({8, 60}, 16)), Circle({192, 60}, 16));
    cv.Glow(body, C(0, 0, 0, 0.3f), 6);
    cv.Draw(body, [](Vec2 p) {
      return engine::Lerp(C::Rgb8(255, 196, 74), C::Rgb8(246, 138, 40), p.y / 120);
    });
    cv.Draw([body](Vec2 p) { return std::abs(body(p) + 8) - 1.6f; }, C(1, 1, 1, 0.7f));
    for (int k = 0; k < 7; ++k)  // the tear line
      cv.Draw(Circle({140, 24 + k * 12.0f}, 2.6f), C::Rgb8(190, 90, 20));
    cv.Draw(Star({78, 60}, 30, 13, 5, 0), C::White());
    // A smaller star over the white one leaves a white outline.
    cv.Draw(Star({78, 60}, 20, 9, 5, 0), C::Rgb8(255, 176, 60));
    return cv.ToPicture("ticket");
  });
}

PictureRef DrawRewardRays() {
  return PaintInBands(480, 480, "reward-rays", false, [](Canvas& cv) {
    cv.Draw(Circle({240, 240}, 236), [](Vec2 p) {
      const Vec2 d = p - Vec2{240, 240};
      const float r = d.Length() / 236, a = std::atan2(d.y, d.x);
      // Gives twelve rays, 30 degrees apart. The multiplier must be a whole number, or a seam
      // would show where atan2 jumps from pi to -pi.
      const float ray = 0.5f + 0.5f * std::cos(a * 12);
      // Falls from 1 at the centre to 0.25 halfway and 0 at the rim. The clamp matters for edge
      // pixels just beyond the radius, where squaring a negative value would give light again.
      const float fade = std::max(0.0f, 1 - r) * std::max(0.0f, 1 - r);
      return C(1, 1, 1, fade * (0.25f + 0.6f * ray * ray));
    });
  });
}

PictureRef RewardRays() {
  static HeldPictures held(0);  // as the clear banner: 0.9 MB
  return held.Get("reward-rays", DrawRewardRays);
}

PictureRef PanelFrame() {
  return Cached("panel-frame", [] {
    const int s = 192;
    Canvas cv(s, s);
    cv.Glow(RoundedBox({96, 102}, {84, 84}, 40), C(0, 0, 0, 0.35f), 10);
    // The nested boxes leave a navy band of 8 units and a gold one of 4. The outer corners end 52
    // units in, inside the 64-unit border, so stretching does not distort them.
    cv.Draw(RoundedBox({96, 96}, {88, 88}, 44), C::Rgb8(42, 52, 104));
    cv.Draw(RoundedBox({96, 96}, {80, 80}, 38), C::Rgb8(255, 206, 84));
    cv.Draw(RoundedBox({96, 96}, {76, 76}, 34), [](Vec2 p) {
      return engine::Lerp(C::Rgb8(255, 253, 248), C::Rgb8(246, 240, 228), p.y / 192);
    });
    return cv.ToPicture("panel-frame", false, 64);
  });
}

PictureRef KeyCursor() {
  return Cached("key-cursor", [] {
    const int s = 96;
    Canvas cv(s, s);
    Sdf ring = RoundedBox({48, 48}, {42, 42}, 20);
    cv.Draw([ring](Vec2 p) { return std::abs(ring(p)) - 6; }, C::Rgb8(20, 24, 60));
    // This 7-unit ring lies on the 12-unit dark one, leaving 2.5 units of dark on either side.
    cv.Draw([ring](Vec2 p) { return std::abs(ring(p)) - 3.5f; }, C::Rgb8(90, 255, 200));
    return cv.ToPicture("key-cursor", false, 40);
  });
}

PictureRef CloseControl() {
  return Cached("close-control", [] {
    Canvas cv(110, 110);
    cv.Glow(Circle({55, 59}, 44), C(0, 0, 0, 0.35f), 7);
    cv.Draw(Circle({55, 55}, 48), C::White());
    cv.Draw(Circle({55, 55}, 41), [](Vec2 p) {
      return engine::Lerp(C::Rgb8(246, 96, 90), C::Rgb8(200, 44, 56), p.y / 110);
    });
    cv.Draw(Cross({55, 55}, 22, 6.5f), C::White());
    return cv.ToPicture("close-control");
  });
}

PictureRef NoEraseSign() {
  return Cached("no-erase", [] {
    Canvas cv(300, 180);
    const C ivory = C::Rgb8(252, 246, 232), side = C::Rgb8(206, 168, 112);
    for (float x : {60.0f, 240.0f}) {
      cv.Draw(RoundedBox({x, 100}, {40, 50}, 12), side);
      cv.Draw(RoundedBox({x, 94}, {40, 50}, 12), ivory);
      cv.Draw(Circle({x, 92}, 22), C::Rgb8(64, 120, 220));
    }
    // The path between them, broken by a wall with a bar sign in front.
    const C path = C::Rgb8(220, 60, 60);
    cv.Draw(RoundedBox({122, 92}, {22, 6}, 3), path);
    cv.Draw(RoundedBox({178, 92}, {22, 6}, 3), path);
    // Drawn after the path pieces, whose inner ends at x 144 and 156 it hides, as it spans 142 to
    // 158.
    cv.Draw(RoundedBox({150, 92}, {8, 46}, 4), C::Rgb8(82, 82, 90));
    cv.Draw(Circle({150, 36}, 30), C::White());
    cv.Draw(Ring({150, 36}, 24, 8), path);
    // The bar's ends lie about 24 units from the sign's centre, on the middle of the ring's
    // stroke.
    cv.Draw(Segment({133, 53}, {167, 19}, 4), path);
    return cv.ToPicture("no-erase");
  });
}

PictureRef BusyIndicator() {
  return Cached("busy", [] {
    Canvas cv(160, 160);
    for (int k = 0; k < 12; ++k) {
      // Subtracting a quarter turn puts the first dot at the top; y points down, so the dots
      // follow clockwise. They grow from radius 8.4 and alpha 0.22 to 13 and 1, and a 30-degree
      // turn moves each dot to the next one's place.
      const float a = k * 2 * kPi / 12 - kPi / 2;
      const Vec2 c{80 + 58 * std::cos(a), 80 + 58 * std::sin(a)};
      const float t = (k + 1) / 12.0f;
      cv.Draw(Circle(c, 8 + 5 * t), C(1, 1, 1, 0.15f + 0.85f * t));
    }
    return cv.ToPicture("busy");
  });
}

}  // namespace pairpath::art
