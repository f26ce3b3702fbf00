#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "art/menu_pictures.h"
#include "art/pictures.h"
#include "art/play_pictures.h"
#include "picture_math.h"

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

using testing::LinearImage;
using testing::Vision;

// A picture drawn with an image colour, as the renderer does it: the encoded values times the tint.
LinearImage Tinted(const engine::Picture& p, engine::Color tint) {
  LinearImage out = testing::FromPicture(p);
  const float t[3] = {tint.r, tint.g, tint.b};
  for (auto& px : out.px)
    for (int c = 0; c < 3; ++c) {
      const float e = testing::ToSrgb(px[c]) * t[c];
      px[c] = e <= 0.04045f ? e / 12.92f : std::pow((e + 0.055f) / 1.055f, 2.4f);
    }
  return out;
}

// The mean colour of the band along the edge of the body's top face, where the hint rim and the
// due glow are strongest, in L*a*b* after a colour-vision simulation.
std::array<float, 3> RimColour(const LinearImage& tile, Vision vision) {
  const LinearImage seen = testing::Simulate(tile, vision);
  std::array<double, 3> sum{};
  int n = 0;
  for (int y = 0; y < seen.height; ++y)
    for (int x = 0; x < seen.width; ++x) {
      // Signed distance to the top face (a rounded box of half size 52 × 62, corner 14).
      const float qx = std::abs(x + 0.5f - 60) - 52 + 14, qy = std::abs(y + 0.5f - 68) - 62 + 14;
      const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                      std::min(std::max(qx, qy), 0.0f) - 14;
      if (d > -1 || d < -9)
        continue;
      for (int c = 0; c < 3; ++c)
        sum[c] += seen.At(x, y)[c];
      ++n;
    }
  return testing::ToLab({float(sum[0] / n), float(sum[1] / n), float(sum[2] / n), 1});
}

TEST(PlayPictures, TheColourDifferenceMatchesPublishedPairs) {
  // From Sharma, Wu and Dalal's table of CIEDE2000 test data.
  struct Pair {
    std::array<float, 3> a, b;
    float deltaE;
  };
  const Pair pairs[] = {
      {{50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}, 2.0425f},
      {{50, -1.3802f, -84.2814f}, {50, 0, -82.7485f}, 1.0000f},
      {{50, 2.5f, 0}, {73, 25, -18}, 27.1492f},
      {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644f}};
  for (const Pair& p : pairs)
    EXPECT_NEAR(testing::DeltaE2000(p.a, p.b), p.deltaE, 1e-3f);
}

// A plain tile, a hint-tinted one and one whose answer step is due each read as a colour of their
// own at a glance, for normal vision and for the two red-green colour blindnesses.
TEST(PlayPictures, HintAndDueTilesStandApartFromThePlainBodyAndFromEachOther) {
  constexpr float kApart = 12;  // CIEDE2000
  const engine::Picture& body = *TileBody();
  LinearImage plain = Tinted(body, kKindBody);
  LinearImage hint = Tinted(body, kHintTint);
  testing::DrawOver(hint, Tinted(*HintGlow(), kHintGlow), 0, 0);
  LinearImage due = Tinted(body, kKindBody);
  testing::DrawOver(due, testing::FromPicture(*AnswerFiller()), 0, 0);
  for (Vision v : {Vision::Normal, Vision::Deuteranopia, Vision::Protanopia}) {
    SCOPED_TRACE(static_cast<int>(v));
    const auto p = RimColour(plain, v), h = RimColour(hint, v), d = RimColour(due, v);
    const float ph = testing::DeltaE2000(p, h), pd = testing::DeltaE2000(p, d),
                hd = testing::DeltaE2000(h, d);
    std::printf("vision %d: plain-hint %.1f plain-due %.1f hint-due %.1f\n", static_cast<int>(v),
                ph, pd, hd);
    EXPECT_GE(ph, kApart) << "plain and hint";
    EXPECT_GE(pd, kApart) << "plain and due";
    EXPECT_GE(hd, kApart) << "hint and due";
  }
}

}  // namespace
}  // namespace pairpath::art
