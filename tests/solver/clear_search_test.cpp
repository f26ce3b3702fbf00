// Edge cases of the clear search, in both forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

#include "test_boards.h"

namespace pairpath::testing {
namespace {

// A full 8x8 play area whose search runs into the 100000-node limit (with 499 clear orders).
constexpr const char* kNodeLimitStage =
    "10|10|0,0,0,0,0,0,0,0,0,0,0,5,20,25,33,32,26,37,7,0,0,30,30,25,33,2,34,7,15,0,0,18,10,20,"
    "30,2,28,28,7,0,0,13,24,7,13,10,26,26,12,0,0,21,23,21,30,29,37,15,24,0,0,22,15,5,32,34,21,"
    "29,18,0,0,23,23,22,26,15,1,1,32,0,0,21,13,33,33,13,32,23,12,0,0,0,0,0,0,0,0,0,0,0";
// A full 8x8 play area whose search collects 1000 clear orders in fewer than 100000 nodes.
constexpr const char* kClearLimitStage =
    "10|10|0,0,0,0,0,0,0,0,0,0,0,9,12,16,32,4,9,32,25,0,0,3,12,11,8,26,19,17,30,0,0,30,22,4,4,"
    "5,8,26,19,0,0,5,25,12,35,28,32,9,17,0,0,4,6,36,3,3,11,5,36,0,0,28,9,16,26,6,2,2,5,0,0,12,"
    "30,2,35,19,32,11,30,0,0,22,3,2,19,11,26,10,10,0,0,0,0,0,0,0,0,0,0,0";

struct Search {
  GameUtil board;
  std::vector<EraseSearchResult> path;
  HashDictionary memo;
  ClearSearchResultRoot result;

  explicit Search(const GameUtil& start) : board(start) {}
  Search& Run(Form form) {
    if (form == Form::kRecursive)
      CreateStageUtil::ClearSearch(board, path, memo, result);
    else
      CreateStageUtil::ClearSearchSingle(board, path, memo, result);
    return *this;
  }
};

class BothForms : public ::testing::TestWithParam<Form> {};

TEST_P(BothForms, StuckAndEmptyBoardsGiveOneEmptyDeadEnd) {
  const GameUtil empty = BoardFromRows({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  // Stuck: each kind's two tiles are walled in by the other kind and the blocks.
  const GameUtil blocked =
      BoardFromRows({{-1, -1, -1, -1}, {-1, 1, 2, -1}, {-1, 2, 1, -1}, {-1, -1, -1, -1}});
  for (const GameUtil* board : {&empty, &blocked}) {
    Search s(*board);
    s.Run(GetParam());
    EXPECT_EQ(s.result.counter, 1);
    EXPECT_EQ(s.result.clearStatus, ClearStatus(0, 1));
    EXPECT_TRUE(s.result.clearRoot.empty());
    ASSERT_EQ(s.result.nonClearRoot.size(), 1u);
    EXPECT_TRUE(s.result.nonClearRoot[0].empty());
    EXPECT_EQ(s.result.Evolute(*board), -1.0f);
    EXPECT_EQ(s.memo.Entries(), (std::map<std::string, ClearStatus>{{board->ToHash(), {0, 1}}}));
  }
}

TEST_P(BothForms, DisjointFinishAtTheStartIsOneTrivialClear) {
  const GameUtil board = BoardFromRows({{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 2, 2, 0}, {0, 0, 0, 0}});
  Search s(board);
  s.Run(GetParam());
  EXPECT_EQ(s.result.counter, 1);
  EXPECT_EQ(s.result.clearStatus, ClearStatus(1, 0));
  ASSERT_EQ(s.result.clearRoot.size(), 1u);
  const auto pairs = board.SearchErasePosiAll();
  EXPECT_EQ(s.result.clearRoot[0], pairs);
  EXPECT_TRUE(s.result.nonClearRoot.empty());
  EXPECT_EQ(s.result.NonClearCount(), 0);
  EXPECT_EQ(s.result.Evolute(board), 0.0f);
  // Each position along the finish is remembered as one clear order, the start as the total.
  EXPECT_EQ(s.memo.Entries(), (std::map<std::string, ClearStatus>{
                                  {"1122", {1, 0}}, {"0022", {1, 0}}, {"0000", {1, 0}}}));
  EXPECT_EQ(s.board.ToString(), board.ToString());
}

TEST_P(BothForms, ForcedErasuresThatEmptyABlockBoardRecordBothWays) {
  // Blocks count as filled cells, so the start is no disjoint finish; both kinds have exactly
  // two tiles and are erased without branching, which empties the board.
  const GameUtil board =
      BoardFromRows({{0, 0, 0, 0, 0}, {0, 1, 1, -1, 0}, {0, 2, 2, 0, 0}, {0, 0, 0, 0, 0}});
  Search s(board);
  s.Run(GetParam());
  const auto pairs = board.SearchErasePosiAll();
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(s.result.counter, 1);
  EXPECT_EQ(s.result.clearStatus, ClearStatus(1, 1));
  EXPECT_EQ(s.result.clearRoot.ToVector(), std::vector<literal::Sequence>{pairs});
  EXPECT_EQ(s.result.nonClearRoot.ToVector(), std::vector<literal::Sequence>{pairs});
  EXPECT_EQ(s.result.NonClearCount(), 0);  // the single trivial clear hides the dead end
  EXPECT_EQ(s.result.Evolute(board), 0.0f);
  EXPECT_EQ(s.memo.Entries(), (std::map<std::string, ClearStatus>{
                                  {"11-1220", {1, 1}}, {"00-1220", {1, 1}}, {"00-1000", {1, 1}}}));
}

TEST_P(BothForms, MemoHitsAddCountsButNoSequences) {
  // Two kinds of four tiles: erase orders meet again in the same positions.
  const GameUtil board = BoardFromRows(
      {{0, 0, 0, 0, 0, 0}, {0, 1, 1, 2, 2, 0}, {0, 1, 1, 2, 2, 0}, {0, 0, 0, 0, 0, 0}});
  Search s(board);
  s.Run(GetParam());
  EXPECT_GT(s.result.clearStatus.clearCount, static_cast<int64_t>(s.result.clearRoot.size()));
  EXPECT_EQ(s.result.NonClearCount(), static_cast<int32_t>(s.result.nonClearRoot.size()));
  // The start entry holds every clear order, those taken over from the memo included.
  EXPECT_EQ(s.memo.Find(board.ToHash()), s.result.clearStatus);
  EXPECT_EQ(RunLibrary(board, GetParam()), RunLiteral(board, GetParam()));
}

// A caller that needs only the numbers of sequences gets the same search: counts, memo, the
// board and path it is left with (a stopped stack form leaves erases in force).
TEST_P(BothForms, CountingSequencesOnlyChangesNothingElse) {
  std::vector<GameUtil> boards{GameUtil(kNodeLimitStage), GameUtil(kClearLimitStage)};
  for (int seed = 1; seed <= 6; ++seed)
    boards.push_back(PartErasedBoard(Posi(8, 8), 0, seed, 4 + seed, seed % 3));
  for (int seed = 1; seed <= 4; ++seed)
    boards.push_back(PartErasedBoard(Posi(9, 9), 4, seed, 2 + seed, 0));
  for (const GameUtil& board : boards) {
    SCOPED_TRACE(board.ToString());
    Search kept(board);
    kept.Run(GetParam());
    Search counted(board);
    counted.result.clearRoot.CountOnly();
    counted.result.nonClearRoot.CountOnly();
    counted.Run(GetParam());
    EXPECT_EQ(counted.result.clearRoot.size(), kept.result.clearRoot.size());
    EXPECT_EQ(counted.result.nonClearRoot.size(), kept.result.nonClearRoot.size());
    EXPECT_EQ(counted.result.clearStatus, kept.result.clearStatus);
    EXPECT_EQ(counted.result.counter, kept.result.counter);
    EXPECT_EQ(counted.memo.Entries(), kept.memo.Entries());
    EXPECT_EQ(counted.board.ToString(), kept.board.ToString());
    EXPECT_EQ(counted.path, kept.path);
  }
}

TEST(ClearSearch, NodeLimitStopsTheFormsDifferently) {
  const GameUtil start(kNodeLimitStage);

  Search single(start);
  single.Run(Form::kSingle);
  EXPECT_EQ(single.result.counter, ClearSearchResultRoot::kCounterLimit);
  EXPECT_LT(single.result.clearRoot.size(), 1000u);
  EXPECT_FALSE(single.result.IsActive());
  EXPECT_EQ(single.result.Evolute(start), -1.0f);
  // Left where it stopped: the path holds the erases in force, and replaying it on the start
  // board gives the same position and log.
  ASSERT_FALSE(single.path.empty());
  GameUtil replay(kNodeLimitStage);
  for (const auto& e : single.path)
    replay.EraseMain(e);
  EXPECT_EQ(single.board.ToString(), replay.ToString());
  ASSERT_EQ(single.board.log().size(), single.path.size());
  for (size_t i = 0; i < single.path.size(); ++i)
    EXPECT_EQ(single.board.log()[i].eraseSearchResult(), single.path[i]);

  Search recursive(start);
  recursive.Run(Form::kRecursive);
  // Refused children only end themselves: their parents go on and count more refusals.
  EXPECT_GT(recursive.result.counter, ClearSearchResultRoot::kCounterLimit);
  EXPECT_FALSE(recursive.result.IsActive());
  EXPECT_TRUE(recursive.path.empty());
  EXPECT_EQ(recursive.board.ToString(), start.ToString());
  EXPECT_TRUE(recursive.board.log().empty());

  EXPECT_EQ(RunLibrary(start, Form::kSingle), RunLiteral(start, Form::kSingle));
  EXPECT_EQ(RunLibrary(start, Form::kRecursive), RunLiteral(start, Form::kRecursive));
}

TEST(ClearSearch, ThousandClearOrdersStopTheSearch) {
  const GameUtil start(kClearLimitStage);
  for (Form form : {Form::kSingle, Form::kRecursive}) {
    Search s(start);
    s.Run(form);
    EXPECT_LT(s.result.counter, ClearSearchResultRoot::kCounterLimit);
    // Clear orders that a single erase completes are still recorded after the 1000th.
    EXPECT_GE(s.result.clearRoot.size(), 1000u);
    EXPECT_FALSE(s.result.IsActive());
    EXPECT_EQ(s.result.Evolute(start), -1.0f);
  }
  EXPECT_EQ(RunLibrary(start, Form::kSingle), RunLiteral(start, Form::kSingle));
}

TEST(ClearSearch, MemoCarriedOverMatchesTheTranscription) {
  // One memo used for a search and then for a part-played position of the same board (the
  // mask keys still serve), then for an unrelated board (they no longer do).
  const GameUtil first = PartErasedBoard({8, 8}, 0, 11, 6, 0);
  GameUtil played = first;
  played.EraseMain(played.SearchErasePosiAll().front());
  const GameUtil later = played;
  const GameUtil other = PartErasedBoard({8, 8}, 0, 12, 7, 0);

  HashDictionary memo;
  literal::Memo literalMemo;
  for (const GameUtil* board : {&first, &later, &other}) {
    GameUtil a(*board), b(*board);
    std::vector<EraseSearchResult> pathA, pathB;
    ClearSearchResultRoot result;
    literal::Result expected;
    CreateStageUtil::ClearSearchSingle(a, pathA, memo, result);
    literal::ClearSearchSingle(b, pathB, literalMemo, expected);
    EXPECT_EQ(result.clearRoot, expected.clearRoot);
    EXPECT_EQ(result.nonClearRoot, expected.nonClearRoot);
    EXPECT_EQ(result.clearStatus,
              ClearStatus(expected.clearStatus.clearCount, expected.clearStatus.nonClearCount));
    EXPECT_EQ(result.counter, expected.counter);
    const auto entries = memo.Entries();
    ASSERT_EQ(entries.size(), literalMemo.size());
    for (const auto& [key, status] : literalMemo)
      EXPECT_EQ(entries.at(key), ClearStatus(status.clearCount, status.nonClearCount)) << key;
  }
}

// A thread keeps the storage of its searches for the next: whatever ran before on the thread
// (smaller or larger boards, a search stopped with erases in force), a search gives what it
// gives as the first of a fresh thread.
TEST(ClearSearch, SearchesAfterOthersOnOneThreadAreUnchanged) {
  struct Step {
    GameUtil board;
    Form form;
  };
  const Step steps[] = {
      {PartErasedBoard({8, 8}, 0, 31, 10, 2), Form::kSingle},
      {GameUtil(kNodeLimitStage), Form::kSingle},  // stops with erases in force
      {PartErasedBoard({9, 9}, 4, 32, 6, 0), Form::kRecursive},
      {PartErasedBoard({6, 7}, 0, 33, 2, 0), Form::kSingle},
      {GameUtil(kNodeLimitStage), Form::kRecursive},
      {PartErasedBoard({8, 8}, 0, 31, 10, 2), Form::kSingle},
  };
  std::vector<Outcome> alone;
  for (const Step& step : steps)
    std::thread([&] { alone.push_back(RunLibrary(step.board, step.form)); }).join();
  std::thread([&] {
    for (size_t i = 0; i < std::size(steps); ++i)
      EXPECT_EQ(RunLibrary(steps[i].board, steps[i].form), alone[i]) << "step " << i;
  }).join();
}

TEST(ClearSearch, BoardsTooLargeForTheMirrorGiveTheSameResults) {
  // 12x12 play area: more cells than the mask key holds.
  std::vector<std::vector<int32_t>> rows(14, std::vector<int32_t>(14, 0));
  const int32_t kinds[][3] = {{1, 1, 1}, {1, 12, 1}, {12, 1, 2}, {12, 12, 2}, {6, 6, 3},
                              {6, 7, 3}, {7, 6, 1},  {7, 7, 1},  {3, 9, 2},   {9, 3, 2}};
  for (const auto& [y, x, k] : kinds)
    rows[y][x] = k;
  const GameUtil board = BoardFromRows(rows);
  for (Form form : {Form::kSingle, Form::kRecursive}) {
    const Outcome outcome = RunLibrary(board, form);
    EXPECT_GT(outcome.clearCount, 0);
    EXPECT_EQ(outcome, RunLiteral(board, form));
  }
}

// The largest board there is, its play area full (the 37 kinds in turn, a pair at a time,
// shuffled), on the board's own operations: the node limit ends both forms, each as its form says.
TEST(ClearSearch, NodeLimitHoldsOnTheLargestBoard) {
  constexpr int32_t kSide = GameUtil::MaxSide;
  std::vector<int32_t> tiles;
  for (int32_t i = 0; i < (kSide - 2) * (kSide - 2); ++i)
    tiles.push_back(i / 2 % GameUtil::TypeLength + 1);
  std::shuffle(tiles.begin(), tiles.end(), std::mt19937(29));
  std::vector<std::vector<int32_t>> rows(kSide, std::vector<int32_t>(kSide, 0));
  for (size_t i = 0; i < tiles.size(); ++i)
    rows[1 + i / (kSide - 2)][1 + i % (kSide - 2)] = tiles[i];
  const GameUtil start = BoardFromRows(rows);
  Search single(start);
  single.Run(Form::kSingle);
  EXPECT_EQ(single.result.counter, ClearSearchResultRoot::kCounterLimit);
  EXPECT_FALSE(single.result.IsActive());
  Search recursive(start);
  recursive.Run(Form::kRecursive);
  EXPECT_FALSE(recursive.result.IsActive());
  EXPECT_EQ(recursive.board.ToString(), start.ToString());
}

INSTANTIATE_TEST_SUITE_P(Forms, BothForms, ::testing::Values(Form::kSingle, Form::kRecursive),
                         [](const auto& info) {
                           return info.param == Form::kSingle ? "Single" : "Recursive";
                         });

}  // namespace
}  // namespace pairpath::testing
