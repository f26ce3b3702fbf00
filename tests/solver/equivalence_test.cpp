// The library's two forms against each other and against the plain transcription, on many
// random part-played boards of the three grid sizes.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "test_boards.h"

namespace pairpath::testing {
namespace {

struct Grid {
  const char* name;
  Posi size;
  int32_t blocks;
  int minErases;  // fewer erases leave searches that mostly hit the node limit
  int seeds;
};

class EquivalenceTest : public ::testing::TestWithParam<Grid> {};

TEST_P(EquivalenceTest, FormsAndTranscriptionAgree) {
  const Grid& grid = GetParam();
  int completed = 0;
  int stopped = 0;
  for (int seed = 1; seed <= grid.seeds; ++seed) {
    const int erases = grid.minErases + seed % 6;
    const GameUtil board = PartErasedBoard(grid.size, grid.blocks, seed, erases, seed % 3);
    SCOPED_TRACE(fmt::format("seed {} board {}", seed, board.ToString()));

    const Outcome single = RunLibrary(board, Form::kSingle);
    const Outcome recursive = RunLibrary(board, Form::kRecursive);
    ASSERT_EQ(single, RunLiteral(board, Form::kSingle)) << Describe(single);
    ASSERT_EQ(recursive, RunLiteral(board, Form::kRecursive)) << Describe(recursive);

    const bool wasStopped = single.counter >= ClearSearchResultRoot::kCounterLimit ||
                            single.clearRoot.size() >= ClearSearchResultRoot::kClearRootLimit;
    if (wasStopped) {
      ++stopped;
      continue;
    }
    ++completed;
    // Unstopped, the two forms agree on everything, and both give the board back.
    EXPECT_EQ(single, recursive);
    EXPECT_EQ(single.board, board.ToString());
    EXPECT_TRUE(single.path.empty());
  }
  // The cases must mostly be real, finished searches.
  EXPECT_GT(completed, grid.seeds / 2) << stopped << " stopped";
}

TEST_P(EquivalenceTest, StopAtFirstHolderAgrees) {
  const Grid& grid = GetParam();
  for (int seed = 1; seed <= 6; ++seed) {
    const GameUtil board = PartErasedBoard(grid.size, grid.blocks, 1000 + seed, seed % 4, 0);
    SCOPED_TRACE(fmt::format("seed {} board {}", seed, board.ToString()));
    for (Form form : {Form::kSingle, Form::kRecursive})
      ASSERT_EQ(RunLibrary(board, form, true), RunLiteral(board, form, true));
  }
}

INSTANTIATE_TEST_SUITE_P(Grids, EquivalenceTest,
                         ::testing::Values(Grid{"normal66", {8, 8}, 0, 4, 40},
                                           Grid{"normal88", {10, 10}, 0, 14, 25},
                                           Grid{"block77_3", {9, 9}, 3, 8, 25},
                                           Grid{"block77_4", {9, 9}, 4, 8, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pairpath::testing
