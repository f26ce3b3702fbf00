#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "art/pictures.h"
#include "picture_math.h"

namespace pairpath::art {
namespace {

using testing::LinearImage;
using testing::Vision;

// A 360-pixel-wide window shows a third of the design width, and a ten-cell board spans about
// 1000 units, so a tile body (120 × 148 units at a pitch of 100) covers 33 × 41 pixels.
constexpr int kCellWidth = 33, kCellHeight = 41;
// A pixel is ink where its grey differs from the bare body's by this much.
constexpr float kInk = 0.2f;
// Two kinds must differ in this many of those pixels: about a 6 × 6 patch, a pip or a bar.
constexpr int kMinDifferentPixels = 36;

// The tile as the board lays it out: the face 92 units square, 6 units above the body's centre.
LinearImage TileWith(const PictureRef& face) {
  LinearImage tile = testing::FromPicture(*TileBody());
  if (face)
    testing::DrawOver(tile, testing::Shrink(testing::FromPicture(*face), 92, 92), 60 - 46,
                      74 - 6 - 46);
  return tile;
}

// What is dark or light against the body, whatever its colour, at the phone's size.
std::vector<bool> Silhouette(const LinearImage& tile, Vision vision) {
  static const LinearImage bare[] = {
      testing::Shrink(testing::Simulate(TileWith(nullptr), Vision::Normal), kCellWidth,
                      kCellHeight),
      testing::Shrink(testing::Simulate(TileWith(nullptr), Vision::Deuteranopia), kCellWidth,
                      kCellHeight),
      testing::Shrink(testing::Simulate(TileWith(nullptr), Vision::Protanopia), kCellWidth,
                      kCellHeight)};
  const LinearImage& plain = bare[int(vision)];
  const LinearImage seen =
      testing::Shrink(testing::Simulate(tile, vision), kCellWidth, kCellHeight);
  std::vector<bool> ink(seen.px.size());
  for (size_t i = 0; i < ink.size(); ++i)
    ink[i] = std::abs(testing::Grey(seen.px[i]) - testing::Grey(plain.px[i])) > kInk;
  return ink;
}

int Differences(const std::vector<bool>& a, const std::vector<bool>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i)
    n += a[i] != b[i];
  return n;
}

const char* Name(Vision v) {
  return v == Vision::Normal ? "normal" : v == Vision::Deuteranopia ? "deuteranopia" : "protanopia";
}

class FaceSilhouettes : public ::testing::TestWithParam<Vision> {};

TEST_P(FaceSilhouettes, EveryPairOfKindsDiffersInShape) {
  const Vision vision = GetParam();
  std::vector<std::vector<bool>> shapes;
  for (int kind = 1; kind <= kTileKinds; ++kind)
    shapes.push_back(Silhouette(TileWith(TileFace(kind)), vision));
  shapes.push_back(Silhouette(TileWith(BlockFace()), vision));
  std::vector<std::tuple<int, size_t, size_t>> pairs;
  for (size_t a = 0; a < shapes.size(); ++a)
    for (size_t b = a + 1; b < shapes.size(); ++b) {
      const int d = Differences(shapes[a], shapes[b]);
      pairs.emplace_back(d, a + 1, b + 1);
      EXPECT_GE(d, kMinDifferentPixels) << Name(vision) << ": kinds " << a + 1 << " and " << b + 1
                                        << " differ in only " << d << " pixels";
    }
  std::sort(pairs.begin(), pairs.end());
  std::cout << Name(vision) << ", the closest pairs of kinds (38 is the block):";
  for (size_t i = 0; i < 6; ++i)
    std::cout << " " << std::get<1>(pairs[i]) << "/" << std::get<2>(pairs[i]) << " "
              << std::get<0>(pairs[i]) << " px;";
  std::cout << "\n";
}

TEST_P(FaceSilhouettes, EveryFigureStandsOutOfTheBody) {
  const Vision vision = GetParam();
  for (int kind = 1; kind <= kTileKinds; ++kind) {
    const auto ink = Silhouette(TileWith(TileFace(kind)), vision);
    EXPECT_GE(std::count(ink.begin(), ink.end(), true), 80) << Name(vision) << ": kind " << kind;
  }
}

INSTANTIATE_TEST_SUITE_P(Visions, FaceSilhouettes,
                         ::testing::Values(Vision::Normal, Vision::Deuteranopia,
                                           Vision::Protanopia));

// The measure itself must be blind to hue, or two kinds told apart by colour alone would pass.
TEST(FaceSilhouettes, ARecolouredFaceCountsAsTheSameFigure) {
  for (int kind : {1, 9, 22, 37}) {
    const PictureRef face = TileFace(kind);
    auto recoloured = std::make_shared<engine::Picture>(*face);
    for (size_t i = 0; i < recoloured->rgba.size(); i += 4)
      std::rotate(&recoloured->rgba[i], &recoloured->rgba[i + 1], &recoloured->rgba[i + 3]);
    EXPECT_LT(Differences(Silhouette(TileWith(face), Vision::Normal),
                          Silhouette(TileWith(recoloured), Vision::Normal)),
              kMinDifferentPixels)
        << "kind " << kind;
  }
}

}  // namespace
}  // namespace pairpath::art
