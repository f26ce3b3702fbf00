// The result holders: counts, stop rules, score, and the packed sequence lists.
#include <gtest/gtest.h>

#include <limits>

#include "solver/clear_search_result_root.h"

namespace pairpath {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

TEST(ClearStatus, AddSaturatesInsteadOfWrapping) {
  struct Case {
    ClearStatus start, add, want;
  };
  // Each field stops at kMax on its own: in the third case kMax - 1 + 5 gives kMax, while the
  // other field still adds 0 + 1 = 1.
  const Case cases[] = {
      {{1, 2}, {3, 4}, {4, 6}},
      // Past 2^31: the 32-bit counts would wrap here.
      {{2147483000, 5}, {1000, 0}, {2147484000, 5}},
      {{kMax - 1, 0}, {5, 1}, {kMax, 1}},
      {{kMax, kMax}, {kMax, 1}, {kMax, kMax}},
  };
  for (const auto& c : cases) {
    ClearStatus s = c.start;
    s.Add(c.add);
    EXPECT_EQ(s, c.want);
  }
  EXPECT_EQ(ClearStatus::SaturatingSub(kMax, -1), kMax);
}

EraseSearchResult Pair(int32_t y) {
  return EraseSearchResult(Posi(y, 1), Posi(y, 2), {});
}

// Builds a result without running a search. The lists and the counts are set separately, so they
// may disagree: Holder(3, 18, 67, 12) stores 3 clearing sequences but counts 12 clears.
ClearSearchResultRoot Holder(int clears, int deadEnds, int32_t counter, int64_t clearCount) {
  ClearSearchResultRoot r;
  for (int i = 0; i < clears; ++i) {
    const std::vector<EraseSearchResult> seq{Pair(1)};
    r.clearRoot.push_back(seq);
  }
  for (int i = 0; i < deadEnds; ++i)
    r.nonClearRoot.push_back(std::vector<EraseSearchResult>{});
  r.counter = counter;
  r.clearStatus = ClearStatus(clearCount, deadEnds);
  return r;
}

TEST(ClearSearchResultRoot, StopRuleAndScore) {
  // 36 filled play-area cells.
  const GameUtil board(
      "8|8|0,0,0,0,0,0,0,0,0,23,12,29,33,35,23,0,0,8,25,22,12,9,3,0,0,6,17,6,33,25,3,0,0,17,29,"
      "10,33,22,8,0,0,7,25,32,25,7,8,0,0,10,35,32,8,33,9,0,0,0,0,0,0,0,0,0");
  struct Case {
    const char* name;
    ClearSearchResultRoot holder;
    bool active;
    int32_t shown;
    float score;
  };
  // The usual score is 0.01 per filled cell plus (dead ends + 1) / clears * 100, so the first case
  // gives 0.36 + 158.33. No clears, 100000 nodes or 1000 clears give -1 instead. A single clear
  // with the counter at 1 scores 0 and shows no dead ends although the holder has one; with the
  // counter at 2 the usual score returns.
  const Case cases[] = {
      {"ordinary", Holder(3, 18, 67, 12), true, 18, 36 * 0.01f + 19.0f / 12.0f * 100.0f},
      {"nothing cleared", Holder(0, 4, 9, 0), true, 4, -1.0f},
      {"node limit", Holder(3, 18, 100000, 12), false, 18, -1.0f},
      {"just under the node limit", Holder(3, 18, 99999, 12), true, 18,
       36 * 0.01f + 19.0f / 12.0f * 100.0f},
      {"clear limit", Holder(1000, 0, 500, 1000), false, 0, -1.0f},
      {"one trivial clear", Holder(1, 1, 1, 1), true, 0, 0.0f},
      {"one clear below the start", Holder(1, 1, 2, 1), true, 1, 36 * 0.01f + 200.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.holder.IsActive(), c.active);
    EXPECT_EQ(c.holder.NonClearCount(), c.shown);
    EXPECT_EQ(c.holder.Evolute(board), c.score);
  }
}

// Only the lists are filled here; clearStatus stays untouched. One dead end is enough to stop the
// search and scores 1, while a stored clear turns the score to -1 even with the dead end still
// present.
TEST(ClearRandomSearchResultRoot, StopsAtTheFirstSequence) {
  const GameUtil board("3|3|0,0,0,0,0,0,0,0,0");
  ClearRandomSearchResultRoot r;
  EXPECT_TRUE(r.IsActive());
  EXPECT_EQ(r.Evolute(board), 0.0f);
  r.nonClearRoot.push_back(std::vector<EraseSearchResult>{});
  EXPECT_FALSE(r.IsActive());
  EXPECT_EQ(r.Evolute(board), 1.0f);
  r.clearRoot.push_back(std::vector<EraseSearchResult>{Pair(1)});
  EXPECT_EQ(r.Evolute(board), -1.0f);
  // Called through the base, as the search does.
  const ClearSearchResultRoot& base = r;
  EXPECT_FALSE(base.IsActive());
}

TEST(EraseSequenceList, ReadsBackWhatWasStored) {
  const std::vector<EraseSearchResult> seq{
      EraseSearchResult(Posi(1, 1), Posi(1, 2), {}),
      EraseSearchResult(Posi(9, 0), Posi(0, 9), {Posi(9, 9)}),
      EraseSearchResult(Posi(127, 3), Posi(4, 127), {Posi(0, 0), Posi(127, 127)}),
      EraseSearchResult(Posi(1, 3), Posi(4, 1), {Posi(0, 128), Posi(255, 255)}),
      // Outside what a word holds: kept as it is.
      EraseSearchResult(Posi(300, 1), Posi(-1, 2), {Posi(7, 70000)}),
  };
  EraseSequenceList list;
  list.push_back(seq);
  // An empty sequence must take a slot of its own; without one, index 1 would return the two-pair
  // sequence stored next and index 2 would be out of range.
  list.push_back(std::vector<EraseSearchResult>{});
  list.push_back(std::vector<EraseSearchResult>(seq.begin(), seq.begin() + 2));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], seq);
  EXPECT_TRUE(list[1].empty());
  EXPECT_EQ(list.LengthOf(2), 2u);
  EXPECT_EQ(list.front(), seq);
  size_t n = 0;
  for (const auto& s : list)
    n += s.size();
  EXPECT_EQ(n, 7u);
  EXPECT_THROW(list[3], std::out_of_range);
  EXPECT_EQ(list, list.ToVector());
}

TEST(EraseSequenceList, CountingOnlyKeepsTheEarlierSequencesAndTheNumber) {
  const std::vector<EraseSearchResult> seq{EraseSearchResult(Posi(1, 1), Posi(1, 2), {})};
  EraseSequenceList list;
  list.push_back(seq);
  list.CountOnly();
  EXPECT_FALSE(list.KeepsSequences());
  list.push_back(seq);
  // PushPacked raises the number just as push_back does: one kept sequence and two counted ones
  // make 3.
  list.PushPacked(std::vector<uint64_t>{EraseSequenceList::Pack(seq[0])});
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], seq);
  // An index that was counted but not kept throws logic_error; one past the number throws
  // out_of_range.
  EXPECT_THROW(list[1], std::logic_error);
  EXPECT_THROW(list.LengthOf(2), std::logic_error);
  EXPECT_THROW(list[3], std::out_of_range);
  // A list that counted is not a list that kept the same number.
  EraseSequenceList kept;
  for (int i = 0; i < 3; ++i)
    kept.push_back(seq);
  EXPECT_FALSE(list == kept);
  EXPECT_FALSE(list == kept.ToVector());
  // Clearing also forgets the counted sequences, so the next push gives size 1, not 4.
  list.clear();
  EXPECT_TRUE(list.empty());
  list.push_back(seq);
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
}  // namespace pairpath
