/*
 * Plays erases and undos on the 6x6 example board and checks that cells, kind lists, turn count
 * and log stay in step. Erase looks for a path and may refuse, EraseMain applies a result it is
 * handed, and Reverse takes back the newest logged erase. Each test gets a fresh board from the
 * fixture, so only the order of calls inside one test matters. After a refused or failing call the
 * board is compared with the stage string it was built from.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "board/game_util.h"
#include "example_board.h"

namespace pairpath {
namespace {

using testing::Describe;
using testing::kExampleStage;

class ErasingTest : public ::testing::Test {
 protected:
  GameUtil board{kExampleStage};
};

TEST_F(ErasingTest, EraseThenUndo) {
  const auto r = board.Erase({1, 1}, {2, 4}, 3);
  ASSERT_TRUE(r);
  EXPECT_EQ(Describe(*r), "1:1-2:4 [2:1]");
  EXPECT_EQ(board.At(1, 1), GameUtil::Empty);
  EXPECT_EQ(board.At(2, 4), GameUtil::Empty);
  // The list began in row-major order as 1:1, 2:4, 3:3, 4:2; taking out both ends keeps the order
  // of the rest.
  EXPECT_EQ(board.typeSet()[3], (std::vector<Posi>{{3, 3}, {4, 2}}));
  EXPECT_EQ(board.Turn(), 1);
  ASSERT_NE(board.LogLast(), nullptr);
  EXPECT_EQ(board.LogLast()->type(), 3);
  const auto emptyList = board.typeSet()[0];

  const auto undone = board.Reverse();
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->type(), 3);
  EXPECT_EQ(undone->eraseSearchResult(), *r);
  EXPECT_EQ(board.ToString(), kExampleStage);
  // Undo appends the two tiles, origin first, instead of putting them back in their old places.
  // The cells are as before, but the list is no longer row-major.
  EXPECT_EQ(board.typeSet()[3], (std::vector<Posi>{{3, 3}, {4, 2}, {1, 1}, {2, 4}}));
  EXPECT_EQ(board.typeSet()[0], emptyList);  // the empty-cell list is never touched
  EXPECT_EQ(board.Turn(), 0);
  EXPECT_EQ(board.LogLast(), nullptr);
}

TEST_F(ErasingTest, RefusalsChangeNothing) {
  struct Case {
    const char* why;
    Posi origin, target;
    int32_t type;
  };
  // In the first case the only shared column is 2 and the only shared row is 2. Going down from
  // 1:2 the walk passes 3:2 and hits the 3 at 4:2; going right from 2:1 it hits the 3 at 2:4.
  // Neither is the target 3:3, so the pair is refused.
  const Case cases[] = {
      {"blocked by kind", {1, 1}, {3, 3}, 3},
      {"same position twice", {1, 1}, {1, 1}, 3},
      {"origin is an empty cell", {0, 0}, {1, 1}, 0},
      {"origin not of the given type", {1, 3}, {3, 1}, 3},
      {"type is a block", {1, 1}, {2, 4}, GameUtil::Block},
      {"kinds differ", {1, 1}, {1, 3}, 3},
      {"origin outside the grid", {-1, 1}, {1, 1}, 3},
      {"target outside the grid", {1, 1}, {1, 6}, 3},
      {"type out of range", {1, 1}, {2, 4}, 99},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(board.Erase(c.origin, c.target, c.type)) << c.why;
    EXPECT_EQ(board.ToString(), kExampleStage) << c.why;
    EXPECT_EQ(board.Turn(), 0) << c.why;
    // The lists are compared with those of a newly built board, so a mere change of order fails as
    // well.
    EXPECT_EQ(board.typeSet(), GameUtil(kExampleStage).typeSet()) << c.why;
  }
}

TEST_F(ErasingTest, TilesOnTheFrameAreInNoListAndNotErased) {
  // The rule joins them, but erasing would leave the lists out of step with the cells.
  GameUtil framed("3|4|5,5,0,0,0,0,0,0,0,0,0,0");
  ASSERT_TRUE(framed.IsErase({0, 0}, {0, 1}, 5));
  EXPECT_FALSE(framed.Erase({0, 0}, {0, 1}, 5));
  EXPECT_EQ(framed.ToString(), "3|4|5,5,0,0,0,0,0,0,0,0,0,0");
  EXPECT_EQ(framed.Turn(), 0);
}

TEST_F(ErasingTest, BlockPairIsRefused) {
  GameUtil blocks("3|4|0,0,0,0,0,-1,-1,0,0,0,0,0");
  // The blocks are neighbours with equal values, so neither distance nor unequal cells can be the
  // reason for the refusal.
  EXPECT_FALSE(blocks.Erase({1, 1}, {1, 2}, GameUtil::Block));
  EXPECT_EQ(blocks.At(1, 1), GameUtil::Block);
}

TEST_F(ErasingTest, UndoRestoresNewestFirst) {
  const auto first = board.Erase({1, 1}, {2, 4}, 3);
  const auto second = board.Erase({3, 3}, {4, 2}, 3);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(board.Turn(), 2);
  EXPECT_EQ(board.Reverse()->eraseSearchResult(), *second);
  EXPECT_EQ(board.Reverse()->eraseSearchResult(), *first);
  EXPECT_EQ(board.ToString(), kExampleStage);
  EXPECT_FALSE(board.Reverse());  // empty log: nothing, no change
  EXPECT_EQ(board.ToString(), kExampleStage);
}

TEST_F(ErasingTest, PlayedToTheEnd) {
  // Every tile goes; the erase order is one the rule allows.
  ASSERT_TRUE(board.Erase({1, 1}, {2, 4}, 3));
  ASSERT_TRUE(board.Erase({3, 3}, {4, 2}, 3));
  EXPECT_FALSE(board.IsClear());
  ASSERT_TRUE(board.Erase({1, 3}, {3, 1}, 5));
  EXPECT_TRUE(board.IsClear());
  EXPECT_TRUE(board.SearchErasePosiAll().empty());
  for (int k = 1; k <= GameUtil::TypeLength; ++k)
    EXPECT_TRUE(board.typeSet()[k].empty());
}

TEST(ClearTest, BlocksDoNotStandInTheWay) {
  EXPECT_TRUE(GameUtil("3|3|0,0,0,0,-1,0,0,0,0").IsClear());
  EXPECT_FALSE(GameUtil("3|3|0,0,0,0,-1,0,0,0,4").IsClear());  // a tile in the frame counts
  EXPECT_FALSE(GameUtil("3|3|0,0,0,0,37,0,0,0,0").IsClear());
}

TEST_F(ErasingTest, EraseMainTrustsItsArgumentButFailsLoudly) {
  // The origin's kind list does not hold the target: an error, not a silent corruption.
  // Nothing changes before the error.
  const EraseSearchResult bad[] = {
      EraseSearchResult({1, 1}, {1, 3}, {}),  // target of another kind
      EraseSearchResult({0, 0}, {1, 1}, {}),  // empty frame cell as origin
      EraseSearchResult({1, 1}, {9, 9}, {}),  // outside the grid
      EraseSearchResult({1, 1}, {1, 1}, {}),  // the same cell twice
  };
  for (const auto& r : bad) {
    EXPECT_THROW(board.EraseMain(r), std::logic_error) << Describe(r);
    EXPECT_EQ(board.ToString(), kExampleStage);
    EXPECT_EQ(board.typeSet(), GameUtil(kExampleStage).typeSet());
    EXPECT_EQ(board.Turn(), 0);
  }
}

TEST_F(ErasingTest, EraseMainAppliesAFoundResult) {
  const auto all = board.SearchErasePosiAll();
  // Results come in rising order of kind, so the last one is the single pair of kind 5.
  board.EraseMain(all.back());
  EXPECT_EQ(board.At(1, 3), GameUtil::Empty);
  EXPECT_EQ(board.At(3, 1), GameUtil::Empty);
  EXPECT_TRUE(board.typeSet()[5].empty());
  EXPECT_EQ(board.LogLast()->type(), 5);
}

}  // namespace
}  // namespace pairpath
