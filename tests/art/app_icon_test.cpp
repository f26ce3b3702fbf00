#include <gtest/gtest.h>

#include <cmath>

#include "art/app_icon.h"

namespace pairpath::art {
namespace {

// A phone cuts a maskable icon to its own shape (circle, squircle, rounded square), keeping at
// least the centred circle of 0.4 × size: the square must be covered whole, and the tiles and the
// path must lie inside that circle, leaving only the blue ground outside it.
TEST(AppIcon, MaskableIconCoversTheSquareAndKeepsItsPictureInsideTheSafeCircle) {
  for (int size : {192, 512}) {
    const engine::PictureRef icon = AppIcon(size, true);
    ASSERT_EQ(icon->width, size);
    ASSERT_EQ(icon->height, size);
    int outside = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const uint8_t* p = icon->At(x, y);
        ASSERT_EQ(p[3], 255) << "transparent at " << x << "," << y;
        const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
        if (std::hypot(dx, dy) <= 0.4f * size)
          continue;
        ++outside;
        EXPECT_TRUE(p[2] > p[0] + 40 && p[2] > p[1] + 20)
            << "not the ground at " << x << "," << y << ": " << int(p[0]) << " " << int(p[1]) << " "
            << int(p[2]);
      }
    EXPECT_GT(outside, size * size / 3);
  }
}

// The plain icon is shown as it is: a rounded square whose corners let the home screen through,
// with both tiles' cream faces showing at the same height.
TEST(AppIcon, PlainIconIsARoundedSquareWithTwoTiles) {
  for (int size : {192, 512}) {
    const engine::PictureRef icon = AppIcon(size, false);
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_EQ(icon->At(x, y)[3], 0) << size << " corner " << x << "," << y;
    EXPECT_EQ(icon->At(size / 2, size / 2)[3], 255);
    const int row = size * 336 / 512 - size * 30 / 512;
    for (int x : {size * 150 / 512, size * 362 / 512}) {
      const uint8_t* p = icon->At(x - size / 20, row);
      EXPECT_GT(p[0], 220) << size << " tile at " << x;
      EXPECT_GT(p[2], 190) << size << " tile at " << x;
    }
  }
}

}  // namespace
}  // namespace pairpath::art
