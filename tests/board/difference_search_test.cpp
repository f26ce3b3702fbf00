#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game_util.h"
#include "example_board.h"

namespace pairpath {
namespace {

using testing::Describe;
using testing::kExampleStage;

TEST(DifferenceSearchTest, ExampleCases) {
  struct Case {
    const char* why;
    std::vector<Posi> removed;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"the kind-5 tile frees the corner", {{1, 3}}, {"1:1-3:3 [1:3]"}},
      {"the middle leg no longer meets a tile of its kind", {{4, 2}}, {"1:1-3:3 [1:2 3:2]"}},
      {"a pair about to go: kind 5 drops to one bend; nothing touching the pair",
       {{1, 1}, {2, 4}},
       {"1:3-3:1 [1:1]"}},
      {"given order does not matter", {{2, 4}, {1, 1}}, {"1:3-3:1 [1:1]"}},
      {"an empty cell is ignored", {{0, 0}}, {}},
      {"empty cells around a tile are ignored", {{0, 0}, {1, 3}, {2, 2}}, {"1:1-3:3 [1:3]"}},
  };
  for (const auto& c : cases) {
    GameUtil board(kExampleStage);
    const auto lists = board.typeSet();
    EXPECT_EQ(Describe(board.DifferenceSearch(c.removed)), c.want) << c.why;
    EXPECT_EQ(board.ToString(), kExampleStage) << c.why;
    EXPECT_EQ(board.typeSet(), lists) << c.why;
    EXPECT_EQ(board.Turn(), 0) << c.why;
  }
}

TEST(DifferenceSearchTest, NothingWhenNoPairIsErasableNow) {
  // Kind 2 at (1,1) and (1,3) is walled off by the kind-4 tile; removing it would open the pair,
  // but with no erasable pair now the answer is empty.
  GameUtil board("3|5|-1,-1,-1,-1,-1,-1,2,4,2,-1,-1,-1,-1,-1,-1");
  ASSERT_TRUE(board.SearchErasePosiAll().empty());
  EXPECT_TRUE(board.DifferenceSearch(std::vector<Posi>{{1, 2}}).empty());
}

TEST(DifferenceSearchTest, SameBendCountOnAnotherPathIsNotNew) {
  // Removing the kind-8 tile moves the pair's two-bend path from row 0 to row 1.
  GameUtil board("6|5|0,0,0,0,0,0,0,8,0,0,0,4,9,4,0,0,0,7,0,0,0,0,0,0,0,0,0,0,0,0");
  ASSERT_EQ(Describe(board.SearchErasePosiAll()), (std::vector<std::string>{"2:1-2:3 [0:1 0:3]"}));
  const GameUtil without("6|5|0,0,0,0,0,0,0,0,0,0,0,4,9,4,0,0,0,7,0,0,0,0,0,0,0,0,0,0,0,0");
  ASSERT_EQ(Describe(without.SearchErasePosiAll()),
            (std::vector<std::string>{"2:1-2:3 [1:1 1:3]"}));
  EXPECT_TRUE(board.DifferenceSearch(std::vector<Posi>{{1, 2}}).empty());
}

TEST(DifferenceSearchTest, NewBendCountIsNew) {
  GameUtil board("5|5|0,0,0,0,0,0,4,9,4,0,0,0,0,0,0,0,-1,-1,-1,0,0,0,0,0,0");
  ASSERT_EQ(Describe(board.SearchErasePosiAll()), (std::vector<std::string>{"1:1-1:3 [0:1 0:3]"}));
  // With the kind-9 tile gone the pair becomes a straight run.
  EXPECT_EQ(Describe(board.DifferenceSearch(std::vector<Posi>{{1, 2}})),
            (std::vector<std::string>{"1:1-1:3 []"}));
}

TEST(DifferenceSearchTest, BlocksMayBeGiven) {
  // A block between the pair: removing it opens a straight run.
  GameUtil board("3|5|-1,-1,-1,-1,-1,0,6,-1,6,-1,0,0,0,0,0");
  ASSERT_EQ(Describe(board.SearchErasePosiAll()), (std::vector<std::string>{"1:1-1:3 [2:1 2:3]"}));
  EXPECT_EQ(Describe(board.DifferenceSearch(std::vector<Posi>{{1, 2}})),
            (std::vector<std::string>{"1:1-1:3 []"}));
  EXPECT_EQ(board.At(1, 2), GameUtil::Block);
}

}  // namespace
}  // namespace pairpath
