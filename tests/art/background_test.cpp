#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "art/backgrounds.h"
#include "art/pictures.h"
#include "engine/math.h"
#include "picture_math.h"

namespace pairpath::art {
namespace {

// Where the board lies on the game screen: its tiles must stand out from what is around them.
constexpr engine::Rect kBoard{0, 0, 1000, 1000};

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

TEST_P(EachBackground, TheBoardStandsOutAndTheGroundStaysCalm) {
  const PictureRef bg = Background(GetParam());
  ASSERT_EQ(bg->width, kBackgroundWidth);
  ASSERT_EQ(bg->height, kBackgroundHeight);
  const auto lum = testing::LuminancesIn(*bg, kBoard);
  const auto body =
      testing::FromPicture(*TileBody()).At(60, 70);  // a copy: the image is a temporary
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

// A background is 2 to 8 MB: one is shared while anyone holds it, and of those no one holds only
// the last one asked for stays.
TEST(Backgrounds, OnlyHeldPicturesAndTheLastOneAskedForAreKept) {
  const std::weak_ptr<const engine::Picture> first = BackgroundSized(1, 540, 960, 540, 960);
  ASSERT_FALSE(first.expired()) << "the last one asked for is kept";
  PictureRef held = BackgroundSized(1, 540, 960, 540, 960);
  EXPECT_EQ(held, first.lock()) << "asked again, it is not painted again";
  EXPECT_NE(BackgroundSized(1, 541, 961, 540, 960), held) << "another size is another picture";
  const std::weak_ptr<const engine::Picture> other = Background(2);
  BackgroundThumbnail(3);  // thumbnails are kept apart
  EXPECT_EQ(BackgroundSized(1, 540, 960, 540, 960), held) << "shared while held";
  EXPECT_TRUE(other.expired()) << "let go once another was asked for";
  held.reset();
  BackgroundSized(4, 540, 960, 540, 960);
  EXPECT_TRUE(first.expired());
}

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
