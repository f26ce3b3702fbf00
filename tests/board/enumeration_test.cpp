#include <gtest/gtest.h>

#include <list>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/enumeration.h"
#include "board/posi.h"

namespace pairpath {
namespace {

using Seqs = std::vector<std::vector<int>>;

template <class R>
Seqs Collect(R&& range) {
  Seqs out;
  for (const auto& seq : range)
    out.emplace_back(seq.begin(), seq.end());
  return out;
}

TEST(EnumerationTest, CombOrderAndEdges) {
  const std::vector<int> items{10, 11, 12, 13};
  struct Case {
    std::vector<int> items;
    int r;
    Seqs want;
  };
  const Case cases[] = {
      {items, 2, {{10, 11}, {10, 12}, {10, 13}, {11, 12}, {11, 13}, {12, 13}}},
      {items, 3, {{10, 11, 12}, {10, 11, 13}, {10, 12, 13}, {11, 12, 13}}},
      {items, 4, {{10, 11, 12, 13}}},
      {items, 5, {}},
      {items, 0, {{}}},
      {{}, 0, {{}}},
      {items, -1, {}},
      {{7}, 2, {}},
      {{8, 7}, 2, {{8, 7}}},  // the given order, not sorted
      {{5, 5, 5}, 2, {{5, 5}, {5, 5}, {5, 5}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Collect(CombinationExtentions::Comb(c.items, c.r)), c.want) << c.r;
}

TEST(EnumerationTest, CombOverPositionsFormsPairsInListOrder) {
  const std::vector<Posi> list{{3, 3}, {1, 1}, {2, 2}};
  std::vector<std::string> pairs;
  for (const auto& c : CombinationExtentions::Comb(list, 2))
    pairs.push_back(c[0].ToString() + "," + c[1].ToString());
  EXPECT_EQ(pairs, (std::vector<std::string>{"3:3,1:1", "3:3,2:2", "1:1,2:2"}));
}

TEST(EnumerationTest, PermOrderAndEdges) {
  const std::vector<int> items{1, 2, 3};
  EXPECT_EQ(Collect(CombinationExtentions::Perm(items)),
            (Seqs{{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}}));
  EXPECT_EQ(Collect(CombinationExtentions::Perm(items, 2)),
            (Seqs{{1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}}));
  EXPECT_EQ(Collect(CombinationExtentions::Perm(items, 0)), (Seqs{{}}));
  EXPECT_EQ(Collect(CombinationExtentions::Perm(items, 4)), Seqs{});
  EXPECT_EQ(Collect(CombinationExtentions::Perm(std::vector<int>{})), (Seqs{{}}));
  // Told apart by place: equal values still give separate orderings.
  EXPECT_EQ(Collect(CombinationExtentions::Perm(std::vector<int>{4, 4})), (Seqs{{4, 4}, {4, 4}}));
}

TEST(EnumerationTest, PermOfSevenGivesEveryOrderingOnce) {
  const std::vector<int> items{1, 2, 3, 4, 5, 6, 7};
  const Seqs all = Collect(CombinationExtentions::Perm(items));
  ASSERT_EQ(all.size(), 5040u);
  EXPECT_EQ(all.front(), items);
  EXPECT_EQ(all.back(), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));  // lexicographic, so also distinct
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(EnumerationTest, BeforePutsTheElementFirst) {
  const std::list<int> items{2, 3};
  std::vector<int> got;
  for (int v : CombinationExtentions::Before(items, 1))
    got.push_back(v);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
  got.clear();
  for (int v : CombinationExtentions::Before(std::vector<int>{}, 9))
    got.push_back(v);
  EXPECT_EQ(got, (std::vector<int>{9}));
}

TEST(EnumerationTest, WithIndexWalksRowMajor) {
  std::vector<std::vector<char>> grid{{'a', 'b', 'c'}, {'d', 'e', 'f'}};
  std::string seen;
  for (const auto& item : IndexedItem2Util::WithIndex(grid))
    seen += std::string(1, item.Element()) + std::to_string(item.Y()) + std::to_string(item.X());
  EXPECT_EQ(seen, "a00b01c02d10e11f12");

  std::vector<std::vector<char>> noRows;
  EXPECT_EQ(std::ranges::distance(IndexedItem2Util::WithIndex(noRows)), 0);
  std::vector<std::vector<char>> emptyRows(3);  // 3 x 0
  EXPECT_EQ(std::ranges::distance(IndexedItem2Util::WithIndex(emptyRows)), 0);
}

TEST(EnumerationTest, WithIndexReadsEachCellWhenProduced) {
  // Overwriting the cell just given does not disturb the walk; later cells are read fresh.
  std::vector<int> cells{1, 2, 3, 4, 5, 6};
  std::vector<int> seen;
  for (const auto& item : IndexedItem2Util::WithIndex(std::span<int>(cells), 3)) {
    seen.push_back(item.Element() * 10 + item.Y());
    cells[static_cast<size_t>(item.Y() * 3 + item.X())] = 0;
    if (item.Y() == 0 && item.X() == 0)
      cells[1] = 9;
  }
  EXPECT_EQ(seen, (std::vector<int>{10, 90, 30, 41, 51, 61}));
  EXPECT_EQ(cells, std::vector<int>(6, 0));
}

TEST(EnumerationTest, WithIndexOfAMissingArrayFailsWhenTheWalkStarts) {
  const std::vector<std::vector<int>>* missing = nullptr;
  auto view = IndexedItem2Util::WithIndex(missing);  // no failure yet
  try {
    for (const auto& item : view)
      (void)item;
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("self"), std::string::npos);
  }
}

}  // namespace
}  // namespace pairpath
