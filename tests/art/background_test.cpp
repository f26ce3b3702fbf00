#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/backgrounds.h"
#include "art/pictures.h"
#include "engine/math.h"
#include "picture_math.h"

namespace pairpath::art {
namespace {

// Where the menus put white text straight on the background (design units: centre, size; y up):
// the title screen's logo and tagline, the headings, the stage list's count and page, the tips.
struct TextArea {
  const char* what;
  engine::Rect area;  // x, y of the centre, width, height
};
const TextArea kTextAreas[] = {
    {"logo", {0, 560, 860, 240}},     {"tagline", {0, 400, 960, 120}},
    {"heading", {60, 820, 860, 134}}, {"cleared count", {60, 722, 800, 70}},
    {"page", {0, -650, 420, 110}},    {"tip and legend", {0, -880, 960, 130}},
};
// Where the board lies on the game screen: its tiles must stand out from what is around them.
constexpr engine::Rect kBoard{0, 0, 1000, 1000};

std::vector<float> LuminancesIn(const engine::Picture& p, engine::Rect area) {
  const float k = p.width / 1080.0f;
  const int x0 = int((540 + area.x - area.width / 2) * k),
            x1 = int((540 + area.x + area.width / 2) * k);
  const int y0 = int((960 - area.y - area.height / 2) * k),
            y1 = int((960 - area.y + area.height / 2) * k);
  std::vector<float> out;
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
      const uint8_t* s = p.At(x, y);
      out.push_back(testing::Luminance(
          {testing::ToLinear(s[0]), testing::ToLinear(s[1]), testing::ToLinear(s[2]), 1}));
    }
  return out;
}

float Mean(const std::vector<float>& v) {
  double sum = 0;
  for (float x : v)
    sum += x;
  return float(sum / v.size());
}

float Percentile(std::vector<float> v, float fraction) {
  std::sort(v.begin(), v.end());
  return v[size_t(fraction * (v.size() - 1))];
}

class EachBackground : public ::testing::TestWithParam<int> {};

TEST_P(EachBackground, WhiteMenuTextStaysReadableOnIt) {
  const PictureRef bg = Background(GetParam());
  ASSERT_EQ(bg->width, kBackgroundWidth);
  ASSERT_EQ(bg->height, kBackgroundHeight);
  for (const TextArea& t : kTextAreas) {
    const auto lum = LuminancesIn(*bg, t.area);
    // The text as a whole reads at 4.5 : 1 against the area's average, and no more than a tenth
    // of the area (stars, a moon, a lantern) comes closer to the text than 3 : 1.
    EXPECT_GE(testing::ContrastRatio(1, Mean(lum)), 4.5f)
        << BackgroundName(GetParam(), false) << ", " << t.what;
    EXPECT_GE(testing::ContrastRatio(1, Percentile(lum, 0.9f)), 3.0f)
        << BackgroundName(GetParam(), false) << ", " << t.what;
  }
}

TEST_P(EachBackground, TheBoardStandsOutAndTheGroundStaysCalm) {
  const PictureRef bg = Background(GetParam());
  const auto lum = LuminancesIn(*bg, kBoard);
  const auto& body = testing::FromPicture(*TileBody()).At(60, 70);
  const float mean = Mean(lum);
  EXPECT_GE(testing::ContrastRatio(testing::Luminance(body), mean), 3.0f)
      << BackgroundName(GetParam(), false);
  // Patterns stay soft: most of the ground lies close to its average.
  EXPECT_LT(Percentile(lum, 0.95f) - Percentile(lum, 0.05f), 0.25f)
      << BackgroundName(GetParam(), false);
}

TEST_P(EachBackground, TheThumbnailShowsTheSamePicture) {
  const PictureRef full = Background(GetParam());
  const PictureRef thumb = BackgroundThumbnail(GetParam());
  ASSERT_EQ(thumb->width, kThumbnailWidth);
  ASSERT_EQ(thumb->height, kThumbnailHeight);
  const auto small =
      testing::Shrink(testing::FromPicture(*full), kThumbnailWidth / 8, kThumbnailHeight / 8);
  const auto ours =
      testing::Shrink(testing::FromPicture(*thumb), kThumbnailWidth / 8, kThumbnailHeight / 8);
  double diff = 0;
  for (size_t i = 0; i < small.px.size(); ++i)
    for (int k = 0; k < 3; ++k)
      diff += std::abs(testing::ToSrgb(small.px[i][k]) - testing::ToSrgb(ours.px[i][k]));
  EXPECT_LT(diff / (small.px.size() * 3), 0.03) << BackgroundName(GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(Collection, EachBackground, ::testing::Range(0, BackgroundCount()));

TEST(Backgrounds, NamesAreDistinctInBothLanguagesAndIdsWrap) {
  for (bool japanese : {true, false}) {
    std::set<std::string> names;
    for (int i = 0; i < BackgroundCount(); ++i) {
      const std::string name(BackgroundName(i, japanese));
      EXPECT_FALSE(name.empty());
      EXPECT_TRUE(names.insert(name).second) << name;
    }
  }
  EXPECT_EQ(BackgroundName(BackgroundCount(), false), BackgroundName(0, false));
  EXPECT_EQ(BackgroundName(-1, true), BackgroundName(BackgroundCount() - 1, true));
  EXPECT_EQ(Background(BackgroundCount() + 1), Background(1));
}

}  // namespace
}  // namespace pairpath::art
