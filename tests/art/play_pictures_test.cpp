#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "art/menu_pictures.h"
#include "art/pictures.h"
#include "art/play_pictures.h"

namespace pairpath::art {
namespace {

struct Named {
  const char* name;
  PictureRef picture;
};

// Pictures meant to be tinted must be white wherever they show, or the tint comes out wrong.
TEST(PlayPictures, TintedPicturesAreWhiteWhereverTheyShow) {
  const Named tinted[] = {{"line arm", LineArm()},   {"line centre", LineCentre()},
                          {"hint glow", HintGlow()}, {"equal kind", EqualKindEffect()},
                          {"busy", BusyIndicator()}, {"rays", RewardRays()},
                          {"meter", MeterBar()}};
  for (const Named& n : tinted) {
    int shown = 0;
    for (int y = 0; y < n.picture->height; ++y)
      for (int x = 0; x < n.picture->width; ++x) {
        const uint8_t* p = n.picture->At(x, y);
        if (p[3] < 8)
          continue;
        ++shown;
        ASSERT_GE(std::min({p[0], p[1], p[2]}), 250) << n.name << " at " << x << "," << y;
      }
    EXPECT_GT(shown, 0) << n.name;
  }
}

// A stretched picture repeats its middle row and column: they must hold no feature, or the
// feature smears across the stretched panel.
TEST(PlayPictures, StretchablePicturesHaveAPlainMiddle) {
  const Named stretchable[] = {
      {"panel frame", PanelFrame()}, {"panel", Panel()}, {"button", ButtonFace()}};
  for (const Named& n : stretchable) {
    const engine::Picture& p = *n.picture;
    ASSERT_TRUE(p.HasBorder()) << n.name;
    ASSERT_LT(p.border[0] + p.border[2], p.width) << n.name;
    ASSERT_LT(p.border[1] + p.border[3], p.height) << n.name;
    // Along each middle band, every row (and column) matches the one beside it.
    for (int y = 0; y < p.height; ++y)
      for (int x = p.border[0]; x + 1 < p.width - p.border[2]; ++x)
        for (int c = 0; c < 4; ++c)
          ASSERT_LE(std::abs(p.At(x, y)[c] - p.At(x + 1, y)[c]), 2)
              << n.name << " at " << x << "," << y;
    for (int x = 0; x < p.width; ++x)
      for (int y = p.border[1]; y + 1 < p.height - p.border[3]; ++y)
        for (int c = 0; c < 4; ++c)
          ASSERT_LE(std::abs(p.At(x, y)[c] - p.At(x, y + 1)[c]), 2)
              << n.name << " at " << x << "," << y;
  }
}

}  // namespace
}  // namespace pairpath::art
