/*
 * Checks which two tiles may be removed together and along which path: straight, with one bend or
 * with two. Boards are written as "rows|columns|cells", the cells row by row with 0 for empty, -1
 * for a block and other numbers for the kind of tile; positions are row and column, counted from
 * 0. Results are compared as text in the form "start-end [bends]", so a test fails when another
 * path is chosen and not only when none is found. The later tests check the search over a whole
 * board, its order, and the length, hash and count values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/game_util.h"
#include "example_board.h"

namespace pairpath {
namespace {

using testing::Describe;
using testing::ExampleWithout;
using testing::kExampleStage;

struct PairCase {
  const char* name;
  std::string stage;
  Posi a, b;
  std::optional<std::string> want;  // Describe() of the result, or no result
};

// Takes the kind from the cell at `a`, so for two different tiles, or for blocks, it is IsErase
// that has to refuse. A failed ASSERT leaves only this function, and the caller's loop goes on
// with the next case.
void ExpectPair(const PairCase& c) {
  const GameUtil board(c.stage);
  const auto r = board.IsErase(c.a, c.b, board.At(c.a));
  if (!c.want) {
    EXPECT_FALSE(r) << c.name << ": got " << Describe(*r);
    return;
  }
  ASSERT_TRUE(r) << c.name;
  EXPECT_EQ(Describe(*r), *c.want) << c.name;
}

// Each case for 1:1 and 3:3 removes more tiles than the one before, and so opens a path that is
// preferred to the last: through row 2, then through column 2, then with a single bend at 1:3.
TEST(ConnectionRuleTest, WorkedExample) {
  const std::string drawn = kExampleStage;
  const PairCase cases[] = {
      {"middle legs both meet a tile of the kind", drawn, {1, 1}, {3, 3}, std::nullopt},
      {"row path once (2,4) is gone",
       ExampleWithout({{2, 4}}).ToString(),
       {1, 1},
       {3, 3},
       "1:1-3:3 [2:1 2:3]"},
      {"column path wins the tie against the row path",
       ExampleWithout({{2, 4}, {4, 2}}).ToString(),
       {1, 1},
       {3, 3},
       "1:1-3:3 [1:2 3:2]"},
      {"one bend leaving a along its row first",
       ExampleWithout({{2, 4}, {4, 2}, {1, 3}, {3, 1}}).ToString(),
       {1, 1},
       {3, 3},
       "1:1-3:3 [1:3]"},
      {"two-bend pair of kind 5", drawn, {1, 3}, {3, 1}, "1:3-3:1 [1:2 3:2]"},
  };
  for (const auto& c : cases)
    ExpectPair(c);
}

TEST(ConnectionRuleTest, WorkedExampleAllPairs) {
  const GameUtil board(kExampleStage);
  const auto all = board.SearchErasePosiAll();
  // Kind 3 has four tiles and so six pairs. Five are listed; 1:1 with 3:3 is missing, as it has no
  // path on the full board. Pairs follow the order of the tiles in their list, and kind 5 comes
  // after kind 3.
  EXPECT_EQ(Describe(all),
            (std::vector<std::string>{"1:1-2:4 [2:1]", "1:1-4:2 [1:2]", "2:4-3:3 [2:3]",
                                      "2:4-4:2 [2:2]", "3:3-4:2 [3:2]", "1:3-3:1 [1:2 3:2]"}));
  // The hash is the start and the end written together without a separator, so 1:1 and 2:4 give
  // "1:112:4"; the bends are left out.
  std::vector<std::string> hashes;
  for (const auto& r : all)
    hashes.push_back(r.ToHash());
  EXPECT_EQ(hashes, (std::vector<std::string>{"1:112:4", "1:114:2", "2:413:3", "2:414:2", "3:314:2",
                                              "1:323:1"}));
  // The buffer form gives the same and clears what the buffer held.
  std::vector<EraseSearchResult> buffer(3);
  // The buffer starts with three empty results; if they were kept, there would be nine entries
  // instead of six.
  board.SearchErasePosiAll(buffer);
  EXPECT_EQ(buffer, all);
  EXPECT_EQ(Describe(board.Search(5)), (std::vector<std::string>{"1:3-3:1 [1:2 3:2]"}));
}

TEST(ConnectionRuleTest, EdgeCases) {
  // In the walled-in case the outer cells are free, but the way round turns at 2:0, 0:0, 0:4 and
  // 2:4. Four bends are two too many, so there is no result.
  const PairCase cases[] = {
      {"adjacent tiles: straight, no bend",
       "4|4|0,0,0,0,0,7,7,0,0,0,0,0,0,0,0,0",
       {1, 1},
       {1, 2},
       "1:1-1:2 []"},
      {"straight run preferred over an open one-bend path",
       "5|5|0,0,0,0,0,0,7,0,0,0,0,0,0,0,0,0,7,0,0,0,0,0,0,0,0",
       {1, 1},
       {3, 1},
       "1:1-3:1 []"},
      {"around the outside through row 0 before row 2",
       "4|5|0,0,0,0,0,0,4,9,4,0,0,0,0,0,0,0,0,0,0,0",
       {1, 1},
       {1, 3},
       "1:1-1:3 [0:1 0:3]"},
      {"a block stops the straight run; the frame path is taken",
       "3|5|0,0,0,0,0,0,4,-1,4,0,0,0,0,0,0",
       {1, 1},
       {1, 3},
       "1:1-1:3 [0:1 0:3]"},
      {"walled in: no path",
       "5|5|0,0,0,0,0,0,-1,2,-1,0,0,2,8,2,0,0,-1,2,-1,0,0,0,0,0,0",
       {2, 1},
       {2, 3},
       std::nullopt},
      {"block at either end is never paired",
       "3|4|0,0,0,0,0,-1,-1,0,0,0,0,0",
       {1, 1},
       {1, 2},
       std::nullopt},
      {"different kinds are never paired",
       "3|4|0,0,0,0,0,1,2,0,0,0,0,0",
       {1, 1},
       {1, 2},
       std::nullopt},
      // The example's middle legs end at tiles of the pair's kind and are dropped; tiles of
      // another kind or blocks in the same places do not drop them.
      {"another kind beyond the needed row does not block",
       "6|6|0,0,0,0,0,0,0,3,0,5,0,0,0,0,0,0,8,0,0,5,0,3,0,0,0,0,8,0,0,0,0,0,0,0,0,0",
       {1, 1},
       {3, 3},
       "1:1-3:3 [1:2 3:2]"},
      {"a block beyond the needed row does not block",
       "6|6|0,0,0,0,0,0,0,3,0,5,0,0,0,0,0,0,-1,0,0,5,0,3,0,0,0,0,-1,0,0,0,0,0,0,0,0,0",
       {1, 1},
       {3, 3},
       "1:1-3:3 [1:2 3:2]"},
      {"path never leaves the grid: row 1, not row -1",
       "3|3|1,-1,1,0,0,0,0,0,0",
       {0, 0},
       {0, 2},
       "0:0-0:2 [1:0 1:2]"},
      {"same position twice", "3|3|0,0,0,0,1,0,0,0,0", {1, 1}, {1, 1}, std::nullopt},
  };
  for (const auto& c : cases)
    ExpectPair(c);
}

TEST(ConnectionRuleTest, PositionsOutsideTheGridGiveNoResult) {
  const GameUtil board(kExampleStage);
  // The kind is passed by hand, since ExpectPair would first read the cell at {-1, 0}.
  EXPECT_FALSE(board.IsErase({1, 1}, {6, 0}, 3));
  EXPECT_FALSE(board.IsErase({-1, 0}, {1, 1}, 3));
}

TEST(ConnectionRuleTest, StraightResultLengthIsTheDistance) {
  const GameUtil board("5|5|0,0,0,0,0,0,7,0,0,0,0,0,0,0,0,0,7,0,0,0,0,0,0,0,0");
  const auto r = board.IsErase({1, 1}, {3, 1}, 7);
  ASSERT_TRUE(r);
  // The length counts steps and not cells: from row 1 to row 3 it is 2, though the path touches
  // three cells.
  EXPECT_EQ(r->RootLength(), 2);
}

TEST(ConnectionRuleTest, SearchFollowsListOrder) {
  const GameUtil board(kExampleStage);
  EXPECT_TRUE(board.Search(12).empty());                             // no tiles
  EXPECT_TRUE(GameUtil("3|3|0,0,0,0,4,0,0,0,0").Search(4).empty());  // one tile
  // After an undo the pair stands at the end of its list and comes back the other way round.
  GameUtil played("4|5|0,0,0,0,0,0,6,6,6,0,0,6,0,0,0,0,0,0,0,0");
  EXPECT_EQ(Describe(played.Search(6).front()), "1:1-1:2 []");
  ASSERT_TRUE(played.Erase({1, 2}, {1, 1}, 6));
  ASSERT_TRUE(played.Reverse());
  // Removing the pair leaves 1:3 and 2:1. Undoing puts 1:2 and 1:1 behind them, in the order in
  // which they were given to Erase.
  EXPECT_EQ(played.typeSet()[6], (std::vector<Posi>{{1, 3}, {2, 1}, {1, 2}, {1, 1}}));
  const auto found = played.Search(6);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(Describe(found.back()), "1:2-1:1 []");
  // 1:3 now comes first in the list. The corner at 1:1 is taken by a tile, so the path goes down
  // to 2:3 and then along row 2.
  EXPECT_EQ(Describe(found.front()), "1:3-2:1 [2:3]");
}

TEST(ConnectionRuleTest, RootLengthAndHash) {
  const EraseSearchResult none;
  EXPECT_TRUE(none.IsNone());
  const EraseSearchResult one({1, 1}, {2, 4}, {{2, 1}});
  // The legs are added up: 1 step from 1:1 to 2:1 and 3 steps to 2:4. The two-bend paths below
  // come to 1 + 2 + 1, also 4.
  EXPECT_EQ(one.RootLength(), 4);
  EXPECT_EQ(one.ToHash(), "1:112:4");
  EXPECT_FALSE(one.IsNone());
  const EraseSearchResult two({1, 3}, {3, 1}, {{1, 2}, {3, 2}});
  EXPECT_EQ(two.RootLength(), 4);
  EXPECT_EQ(two.ToHash(), "1:323:1");
  const EraseSearchResult around({1, 1}, {1, 3}, {{0, 1}, {0, 3}});
  EXPECT_EQ(around.RootLength(), 4);
}

TEST(ConnectionRuleTest, AbleCountCountsInteriorTilesAndBlocks) {
  EXPECT_EQ(GameUtil(kExampleStage).GetAbleCount(), 6);
  // The 5 sits in the corner 0:0, on the outer frame, and is not counted; the block at 1:1 and the
  // tile at 1:2 give 2.
  EXPECT_EQ(GameUtil("4|4|5,0,0,0,0,-1,1,0,0,0,0,0,0,0,0,0").GetAbleCount(), 2);
}

}  // namespace
}  // namespace pairpath
