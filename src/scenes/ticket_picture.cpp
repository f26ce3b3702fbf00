#include "scenes/ticket_picture.h"

#include "art/canvas.h"

namespace pairpath::scenes {

using art::Canvas;
using art::Sdf;
using engine::Color;
using engine::Vec2;

namespace {
engine::PictureRef Paint() {
  const int w = 160, h = 104;
  Canvas cv(w, h);
  // A rounded card with a round notch on each side, as a torn-off ticket has.
  const Sdf card = art::Subtract(
      art::Subtract(art::RoundedBox({80, 52}, {72, 44}, 12), art::Circle({8, 52}, 14)),
      art::Circle({152, 52}, 14));
  cv.Glow(card, Color::Rgb8(120, 70, 0, 90), 4);
  cv.Draw(card, Color::Rgb8(176, 104, 8));
  const Sdf inner = [card](Vec2 p) { return card(p) + 4; };
  cv.Draw(inner, [](Vec2 p) {
    return engine::Lerp(Color::Rgb8(255, 226, 110), Color::Rgb8(250, 168, 40), p.y / 104.0f);
  });
  // The perforation between stub and body.
  for (int k = 0; k < 6; ++k)
    cv.Draw(art::Circle({54, 20.0f + k * 13}, 2.6f), Color::Rgb8(176, 104, 8, 200));
  cv.Draw(art::Star({104, 54}, 30, 13, 5, 0), Color::Rgb8(255, 255, 236));
  cv.Draw(art::Star({104, 54}, 19, 8, 5, 0), Color::Rgb8(255, 180, 40));
  cv.Draw(art::RoundedBox({30, 52}, {9, 22}, 5), Color(1, 1, 1, 0.55f));
  return cv.ToPicture("ticket");
}
}  // namespace

engine::PictureRef TicketPicture() {
  static const engine::PictureRef picture = Paint();
  return picture;
}

}  // namespace pairpath::scenes
