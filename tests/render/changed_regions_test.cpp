/*
 * Hands ChangedRegions the layers of two successive frames and checks the rectangles that must be
 * drawn again. The result goes into the last argument, and the return value tells whether drawing
 * in parts is worth it. Single changes have exact answers; for many scattered ones only the count,
 * the cover and the separation are fixed.
 */
#include "platform/changed_regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace pairpath::platform {
namespace {

const PixelRect kScreen{0, 0, 1000, 1000};

// The look number changes when a layer's appearance does: a changed layer gets a new one, as 2
// becoming 12, and an untouched layer keeps its own.
Layer L(uint64_t look, PixelRect bounds, bool cutSafe = true) {
  return {look, bounds, cutSafe};
}

TEST(ChangedRegions, CoverWhatDiffersAndNothingElse) {
  const Layer back = L(1, kScreen);
  const Layer a = L(2, {100, 100, 200, 200});
  const Layer b = L(3, {150, 150, 300, 300});
  const Layer c = L(4, {700, 700, 800, 800});
  struct Case {
    std::string name;
    std::vector<Layer> before, after;
    std::vector<PixelRect> regions;
  };
  const std::vector<Case> cases = {
      {"nothing changed", {back, a, c}, {back, a, c}, {}},
      {"one moved onto ground it overlaps",
       {back, a, c},
       {back, L(12, {120, 100, 220, 200}), c},
       {{100, 100, 220, 200}}},
      {"one moved far: where it was and where it is",
       {back, a},
       {back, L(12, {500, 500, 600, 600})},
       {{100, 100, 200, 200}, {500, 500, 600, 600}}},
      // The one that kept its place among the rest needs no drawing.
      {"two that overlap swapped", {back, a, b, c}, {back, b, a, c}, {a.bounds}},
      {"one put in between unchanged ones", {back, a, c}, {back, a, b, c}, {b.bounds}},
      {"one taken away", {back, a, b, c}, {back, a, c}, {b.bounds}},
      {"cut to the screen", {back}, {back, L(9, {900, -50, 1100, 50})}, {{900, 0, 1000, 50}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<PixelRect> got;
    EXPECT_TRUE(ChangedRegions(k.before, k.after, kScreen, got));
    auto key = [](const PixelRect& r) { return std::tie(r.x0, r.y0, r.x1, r.y1); };
    // The order of the regions is left open, so they are sorted by x0, then y0; a case must list
    // its own in that order.
    std::sort(got.begin(), got.end(), [&](auto& p, auto& q) { return key(p) < key(q); });
    EXPECT_EQ(got, k.regions);
  }
}

TEST(ChangedRegions, ALayerThatCannotBeCutIsTakenWholeIntoAnyRegionItReaches) {
  const Layer back = L(1, kScreen);
  const Layer stretched = L(5, {100, 100, 400, 400}, false);
  const Layer beyond = L(6, {350, 350, 600, 600}, false);  // reached only through the first
  const Layer far = L(7, {800, 800, 900, 900}, false);
  std::vector<PixelRect> got;
  // The change spans 90 to 125 across, meets the stretched layer at 100 and grows to 400, then
  // meets the next at 350 and grows to 600. The one at 800 stays out, and the back, which can be
  // cut, widens nothing.
  ASSERT_TRUE(ChangedRegions({back, stretched, beyond, far, L(2, {90, 90, 120, 120})},
                             {back, stretched, beyond, far, L(12, {95, 90, 125, 120})}, kScreen,
                             got));
  EXPECT_EQ(got, (std::vector<PixelRect>{{90, 90, 600, 600}}));
}

TEST(ChangedRegions, MostOfTheScreenChangedIsLeftToBeDrawnWhole) {
  std::vector<PixelRect> got;
  EXPECT_FALSE(ChangedRegions({L(1, kScreen)}, {L(2, kScreen)}, kScreen, got));
  // Seven tenths of the screen already counts as too much.
  EXPECT_FALSE(ChangedRegions({L(1, {0, 0, 1000, 700})}, {L(2, {0, 0, 1000, 700})}, kScreen, got));
}

TEST(ChangedRegions, ManyScatteredChangesBecomeAFewRegionsThatStillCoverThemAll) {
  std::vector<Layer> before{L(1, kScreen)}, after{L(1, kScreen)};
  for (int i = 0; i < 40; ++i) {
    // Squares of 20 stand 120 apart across and 150 down, so no two touch and only merging over the
    // gaps brings 40 down to 12.
    const int x = (i % 8) * 120, y = (i / 8) * 150;
    before.push_back(L(100 + i, {x, y, x + 20, y + 20}));
    after.push_back(L(200 + i, {x, y, x + 20, y + 20}));
  }
  std::vector<PixelRect> got;
  ASSERT_TRUE(ChangedRegions(before, after, kScreen, got));
  EXPECT_LE(got.size(), 12u);
  for (size_t i = 1; i < after.size(); ++i) {
    bool covered = false;
    for (const PixelRect& r : got)
      covered = covered || r.Contains(after[i].bounds);
    EXPECT_TRUE(covered) << i;
  }
  for (size_t i = 0; i < got.size(); ++i)
    for (size_t j = i + 1; j < got.size(); ++j)
      EXPECT_FALSE(got[i].Intersects(got[j]));
}

}  // namespace
}  // namespace pairpath::platform
