/*
 * Checks Posi, the row and column pair the board code works in, and the direction tables in
 * GameUtil built from it. The tests compare small literal values, so each one shows the expected
 * result directly. The last test ties the two together: a direction is an index into GameUtil's
 * table, and that table yields the Posi step to take.
 */
#include <gtest/gtest.h>

#include "board/game_util.h"
#include "board/posi.h"

namespace pairpath {
namespace {

TEST(PosiTest, LoopAddWrapsOnceToTheFarEnd) {
  struct Case {
    Posi from, step, size, want;
  };
  // Wrapping is not modulo. From column 1, a step of -3 gives -2, which becomes 7 on a width of 8,
  // where modulo would give 6.
  const Case cases[] = {
      {{0, 1}, {0, -3}, {8, 8}, {0, 7}},  // any negative sum is the last index, not 6
      {{0, 0}, {0, 9}, {8, 8}, {0, 0}},   // any sum past the end is 0, not 1
      {{0, 7}, {0, 1}, {8, 8}, {0, 0}},  {{3, 3}, {1, -1}, {8, 8}, {4, 2}},  // inside: plain sum
      {{0, 0}, {-1, 8}, {5, 8}, {4, 0}},  // each field on its own
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.from.LoopAdd(c.step, c.size), c.want)
        << c.from.ToString() << " + " << c.step.ToString();
  }
}

TEST(PosiTest, ArithmeticLeavesTheReceiver) {
  const Posi p(3, -5);
  EXPECT_EQ(p.Reverse(), Posi(-3, 5));
  EXPECT_EQ(p.Multiply(-2), Posi(-6, 10));
  EXPECT_EQ(p.Add({1, 1}), Posi(4, -4));
  EXPECT_EQ(p.Subling({1, 1}), Posi(2, -6));  // step from (1,1) to p
  EXPECT_EQ(p, Posi(3, -5));
  EXPECT_TRUE(p.Equals({3, -5}));
  EXPECT_FALSE(p.Equals({-5, 3}));
}

// Clamping to -1..1 turns a longer step into a unit one, field by field: (-5, 2) becomes (-1, 1),
// a diagonal.
TEST(PosiTest, NormalizeClampsEachField) {
  EXPECT_EQ(Posi(0, 0).Normalize(), Posi(0, 0));
  EXPECT_EQ(Posi(-5, 2).Normalize(), Posi(-1, 1));
  EXPECT_EQ(Posi(0, -1).Normalize(), Posi(0, -1));
}

TEST(PosiTest, DistanceIsCityBlockAndSymmetric) {
  const Posi pts[] = {{0, 0}, {3, -4}, {-2, 7}, {9, 9}};
  for (Posi a : pts) {
    for (Posi b : pts) {
      EXPECT_EQ(a.Distance(b), b.Distance(a));
      EXPECT_EQ(a.Distance(b) == 0, a == b);
    }
  }
  // Rows differ by 5 and columns by 11, which add up to 16.
  EXPECT_EQ(Posi(3, -4).Distance({-2, 7}), 16);
}

TEST(PosiTest, TextForms) {
  EXPECT_EQ(Posi(3, 5).ToString(), "3:5");
  EXPECT_EQ(Posi(-1, 0).ToString(), "-1:0");
  EXPECT_EQ(Posi(1, 1).DebugString(), "→");  // the column field wins
  EXPECT_EQ(Posi(5, -1).DebugString(), "←");
  EXPECT_EQ(GameUtil::Direction[0].DebugString(), "↑");
  EXPECT_EQ(GameUtil::Direction[2].DebugString(), "↓");
  EXPECT_EQ(Posi(0, 0).DebugString(), "unknown");
}

TEST(PosiTest, DirectionTables) {
  for (int d = 0; d < 4; ++d) {
    // The reverse table holds indices, not steps, so it has to follow if Direction is reordered.
    const int r = GameUtil::ReverseDirection[d];
    EXPECT_EQ(GameUtil::Direction[r], GameUtil::Direction[d].Reverse());
  }
  // Index 0 of each axis is its increasing direction.
  EXPECT_EQ(GameUtil::Direction[GameUtil::Horizontal[0]], Posi(0, 1));
  EXPECT_EQ(GameUtil::Direction[GameUtil::Horizontal[1]], Posi(0, -1));
  EXPECT_EQ(GameUtil::Direction[GameUtil::Vertical[0]], Posi(1, 0));
  EXPECT_EQ(GameUtil::Direction[GameUtil::Vertical[1]], Posi(-1, 0));
}

}  // namespace
}  // namespace pairpath
