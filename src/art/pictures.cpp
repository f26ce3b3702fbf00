/*
 * Paints the basic pictures of tiles, lines, buttons and panels from distance-function shapes.
 * Each function passes a key and a painting lambda to Cached, which paints on the first call and
 * returns the shared picture afterwards. Shapes are composited in call order, so every painter
 * works from the back layer to the front.
 */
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

}  // namespace

PictureRef TileBody() {
  return Cached("tile-body", [] {
    const int w = 120, h = 148;
    Canvas cv(w, h);
    cv.Glow(RoundedBox({60, 78}, {54, 66}, 16), Color(0, 0, 0, 0.28f), 6);
    // The side of the tile, then its face, lit from the top.
    cv.Draw(RoundedBox({60, 78}, {56, 68}, 16), Color::Rgb8(196, 150, 92));
    // This layer ends at y 140 and the darker one beneath at 146, which leaves a 6-pixel lip. The
    // lit face over both spans y 6 to 130.
    cv.Draw(RoundedBox({60, 72}, {56, 68}, 16), Color::Rgb8(232, 200, 150));
    cv.Draw(RoundedBox({60, 68}, {52, 62}, 14), [](Vec2 p) {
      return Mix(Color::Rgb8(255, 253, 246), Color::Rgb8(240, 233, 218), p.y / 130.0f);
    });
    cv.Draw(RoundedBox({60, 30}, {44, 16}, 12), Color(1, 1, 1, 0.35f), 6);
    return cv.ToPicture("tile-body");
  });
}

PictureRef LineArm() {
  return Cached("line-arm", [] {
    // The bar fills the picture, so the size it is drawn at is the line's own width and length
    // (see play_pictures.h); square ends meet the neighbour's arm at the cell edge.
    Canvas cv(18, 50);
    // The bar is 52 long in a picture 50 high, so its ends fall outside and stay fully opaque at
    // the joints.
    cv.Draw(RoundedBox({9, 25}, {8.5f, 26}, 0), Color::White());
    return cv.ToPicture("line-arm");
  });
}

PictureRef LineCentre() {
  return Cached("line-centre", [] {
    Canvas cv(32, 32);
    cv.Draw(Circle({16, 16}, 15.5f), Color::White());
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
    // The 40-pixel border holds the rounded corners, which end 36 pixels in, and leaves a 16-pixel
    // middle to stretch. A larger radius needs a larger border.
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

PictureRef WhitePixel() {
  return Cached("white", [] {
    Canvas cv(4, 4);
    cv.Fill(Color::White());
    // May be marked opaque because Fill covers every pixel.
    return cv.ToPicture("white", true);
  });
}

}  // namespace pairpath::art
