// The library must give exactly the literal rule's results: same pairs, order, ends and bends.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/game_util.h"
#include "example_board.h"
#include "literal_rule.h"
#include "random_boards.h"

namespace pairpath {
namespace {

using testing::BoardRecipe;
using testing::Describe;

// A recipe with its name for failure messages and the number of boards the full search comparison
// draws from it.
struct Family {
  const char* name;
  BoardRecipe recipe;
  int boards;
};

// Fields left out keep the defaults of BoardRecipe, so "10x10 full" has 37 kinds, no blocks and
// nothing emptied. Designated initializers must follow the declaration order of the struct. The
// counts add up to 2150 boards.
const Family kFamilies[] = {
    {"8x8 full", {.size = 8}, 150},
    {"8x8 few kinds", {.size = 8, .kinds = 4}, 150},
    {"8x8 part-erased", {.size = 8, .emptied = 0.5}, 150},
    {"8x8 played", {.size = 8, .kinds = 8, .emptied = 0.6, .playErases = true}, 150},
    {"10x10 full", {.size = 10}, 150},
    {"10x10 few kinds", {.size = 10, .kinds = 3, .emptied = 0.3}, 150},
    {"10x10 part-erased", {.size = 10, .emptied = 0.7}, 150},
    {"10x10 played", {.size = 10, .kinds = 10, .emptied = 0.5, .playErases = true}, 150},
    {"9x9 blocks full", {.size = 9, .blocks = 6}, 150},
    {"9x9 blocks part-erased", {.size = 9, .blocks = 8, .kinds = 6, .emptied = 0.5}, 150},
    {"9x9 blocks played",
     {.size = 9, .blocks = 5, .kinds = 6, .emptied = 0.7, .playErases = true},
     150},
    {"9x9 no blocks part-erased", {.size = 9, .emptied = 0.4}, 100},
    {"wild cells anywhere", {.size = 9, .kinds = 3, .emptied = 0.6, .wild = true}, 200},
    {"wild sparse", {.size = 10, .kinds = 2, .emptied = 0.85, .wild = true}, 200},
};

TEST(LiteralCompareTest, SearchErasePosiAllMatches) {
  // The seed is fixed so that a failure can be repeated. One generator runs through all families,
  // so a new family or another count changes the boards of those after it.
  std::mt19937 rng(20240601);
  std::vector<EraseSearchResult> buffer;
  for (const auto& family : kFamilies) {
    for (int i = 0; i < family.boards; ++i) {
      const GameUtil board = testing::RandomBoard(family.recipe, rng);
      const auto want = literal::SearchErasePosiAll(board);
      // The same buffer serves every board, so this overload must drop the results of the board
      // before; leftovers would show up as a difference below.
      board.SearchErasePosiAll(buffer);
      ASSERT_EQ(Describe(buffer), Describe(want)) << family.name << "\n" << board.ToString();
      for (int k = 1; k <= GameUtil::TypeLength; ++k)
        ASSERT_EQ(board.Search(k), literal::Search(board, k)) << family.name << " kind " << k;
    }
  }
}

TEST(LiteralCompareTest, IsEraseMatchesOnEveryPairOfCells) {
  // Every ordered pair of cells, whatever they hold, with the kind of the first as the type.
  std::mt19937 rng(99);
  for (const auto& family : kFamilies) {
    for (int i = 0; i < 8; ++i) {
      const GameUtil board = testing::RandomBoard(family.recipe, rng);
      const Posi size = board.Size();
      for (int32_t a = 0; a < size.y * size.x; ++a) {
        for (int32_t b = 0; b < size.y * size.x; ++b) {
          // Turns a row-major index into a position: on a 10-wide board 23 becomes row 2, column
          // 3. The pairs include a cell with itself.
          const Posi pa(a / size.x, a % size.x), pb(b / size.x, b % size.x);
          // The kind at a, and a kind that need not be the one at the ends.
          const int32_t kinds[] = {board.At(pa) > 0 ? board.At(pa) : 1, (a * 7 + b) % 3 + 1};
          // The first type falls back to 1 when cell a is empty or a block. The second runs
          // through 1 to 3 whatever the cells hold; a = 5 and b = 4 give 39 % 3 + 1 = 1.
          for (int32_t type : kinds) {
            const auto want = literal::IsErase(board, pa, pb, type);
            const auto got = board.IsErase(pa, pb, type);
            // This has to come before the paths are compared: once it holds, a wanted result means
            // that got has a value to dereference.
            ASSERT_EQ(got.has_value(), want.has_value())
                << family.name << " " << pa.ToString() << " " << pb.ToString() << " type " << type
                << "\n"
                << board.ToString();
            if (want) {
              ASSERT_EQ(Describe(*got), Describe(*want)) << family.name << "\n" << board.ToString();
            }
          }
        }
      }
    }
  }
}

TEST(LiteralCompareTest, DifferenceSearchMatches) {
  std::mt19937 rng(4242);
  for (const auto& family : kFamilies) {
    for (int i = 0; i < 40; ++i) {
      GameUtil board = testing::RandomBoard(family.recipe, rng);
      // The library searches on this very board, not on a const one, so cells and lists are noted
      // here and must be the same afterwards, list order included.
      const std::string before = board.ToString();
      const auto lists = board.typeSet();
      // One to three cells anywhere: tiles, blocks, empty cells, sometimes the same one twice.
      std::uniform_int_distribution<int32_t> cell(0, board.Size().y * board.Size().x - 1);
      std::vector<Posi> picked;
      for (int n = 1 + i % 3; n > 0; --n) {
        const int32_t c = cell(rng);
        picked.emplace_back(c / board.Size().x, c % board.Size().x);
      }
      // For i = 0 this gives one cell listed twice, which catches code that saves a cell's value
      // again after clearing it.
      if (i % 7 == 0)
        picked.push_back(picked.front());
      // The literal version takes its board by value, so running it first cannot influence the
      // library's run.
      const auto want = literal::DifferenceSearch(board, picked);
      const auto got = board.DifferenceSearch(picked);
      ASSERT_EQ(Describe(got), Describe(want)) << family.name << "\n" << before;
      ASSERT_EQ(board.ToString(), before);
      ASSERT_EQ(board.typeSet(), lists);
    }
  }
}

}  // namespace
}  // namespace pairpath
