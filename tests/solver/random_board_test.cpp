// Random full boards, random swaps and the per-thread random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <thread>

#include "solver/create_stage_util.h"

namespace pairpath {
namespace {

std::map<int32_t, int32_t> CountCells(const GameUtil& board) {
  std::map<int32_t, int32_t> counts;
  for (int32_t v : board.Cells())
    ++counts[v];
  return counts;
}

bool FrameEmpty(const GameUtil& board) {
  for (int32_t y = 0; y < board.Size().y; ++y) {
    for (int32_t x = 0; x < board.Size().x; ++x) {
      if (board.IsLimit({y, x}) && board.At(y, x) != GameUtil::Empty)
        return false;
    }
  }
  return true;
}

struct FillCase {
  Posi size;
  int32_t blockCount;
  int32_t blocks;
  int32_t tiles;
};

class FullBoardFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(FullBoardFill, PairsInRowMajorOrderAndShuffleKeepsCounts) {
  const FillCase& c = GetParam();
  CreateStageUtil::Seed(42);
  const GameUtil plain = CreateStageUtil::CreateRandomFullBoard(c.size, false, c.blockCount);
  EXPECT_TRUE(FrameEmpty(plain));
  EXPECT_TRUE(plain.IsFullBoard());
  const auto counts = CountCells(plain);
  const auto blocks = counts.find(GameUtil::Block);
  EXPECT_EQ(blocks == counts.end() ? 0 : blocks->second, c.blocks);
  int32_t tiles = 0;
  for (const auto& [kind, n] : counts) {
    if (kind > 0) {
      tiles += n;
      EXPECT_TRUE(n == 2 || n == 4) << "kind " << kind << " has " << n;
    }
  }
  EXPECT_EQ(tiles, c.tiles);

  // Play-area cells in row-major order: a lone block first when the area is odd, then the
  // blocks, then pairs of equal values.
  std::vector<int32_t> order;
  for (int32_t y = 1; y < c.size.y - 1; ++y) {
    for (int32_t x = 1; x < c.size.x - 1; ++x)
      order.push_back(plain.At(y, x));
  }
  const size_t first = order.size() % 2;
  for (size_t i = 0; i < first; ++i)
    EXPECT_EQ(order[i], GameUtil::Block);
  for (size_t i = first; i + 1 < order.size(); i += 2)
    EXPECT_EQ(order[i], order[i + 1]) << "cells " << i << " and " << i + 1;
  for (size_t i = first; i < first + 2 * static_cast<size_t>(c.blockCount); ++i)
    EXPECT_EQ(order[i], GameUtil::Block);

  // The same seed with the shuffle: the same values, scattered; lists built.
  CreateStageUtil::Seed(42);
  const GameUtil shuffled = CreateStageUtil::CreateRandomFullBoard(c.size, true, c.blockCount);
  EXPECT_EQ(CountCells(shuffled), counts);
  EXPECT_NE(shuffled.ToString(), plain.ToString());
  EXPECT_TRUE(FrameEmpty(shuffled));
  ASSERT_TRUE(shuffled.HasTypeSet());
  for (int32_t k = 1; k <= GameUtil::TypeLength; ++k)
    EXPECT_EQ(static_cast<int32_t>(shuffled.typeSet()[k].size()),
              counts.contains(k) ? counts.at(k) : 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FullBoardFill,
                         ::testing::Values(FillCase{{8, 8}, 0, 0, 36}, FillCase{{10, 10}, 0, 0, 64},
                                           FillCase{{9, 9}, 0, 1, 48}, FillCase{{9, 9}, 3, 7, 42},
                                           FillCase{{9, 9}, 4, 9, 40}));

TEST(RandomBoard, FillDrawsKindsInTheWrittenOrder) {
  // Replays the draws: one kind first, then after every pair a kind with room for two more.
  const uint64_t seed = 7;
  RandomSource replay(0);
  replay.Seed(seed);
  std::array<int32_t, GameUtil::TypeLength + 1> counts{};
  std::vector<int32_t> expected;
  int32_t v = replay.Range(1, GameUtil::TypeLength);
  for (int pair = 0; pair < 18; ++pair) {
    expected.push_back(v);
    expected.push_back(v);
    counts[v] += 2;
    do {
      v = replay.Range(1, GameUtil::TypeLength);
    } while (counts[v] + 2 > 4);
  }
  CreateStageUtil::Seed(seed);
  const GameUtil board = CreateStageUtil::CreateRandomFullBoard({8, 8}, false, 0);
  std::vector<int32_t> actual;
  for (int32_t y = 1; y < 7; ++y) {
    for (int32_t x = 1; x < 7; ++x)
      actual.push_back(board.At(y, x));
  }
  EXPECT_EQ(actual, expected);
  // Every draw is used up, including the one after the last pair.
  EXPECT_EQ(CreateStageUtil::Random().Range(0, 1 << 30), replay.Range(0, 1 << 30));
}

// The draws are the code's own, not the C++ library's: the values below were worked out apart
// from this code (mt19937_64's outputs, redrawn under 2^64 mod span, taken mod span), so a
// change of draw or of library breaks the boards, the tables and the bench counts here first.
TEST(RandomSource, DrawsAreFixedBySeed) {
  RandomSource r(1);
  std::vector<int32_t> kinds;
  for (int i = 0; i < 8; ++i)
    kinds.push_back(r.Range(1, GameUtil::TypeLength));
  EXPECT_EQ(kinds, (std::vector<int32_t>{7, 33, 19, 32, 29, 21, 27, 14}));
  EXPECT_EQ(r.Range(INT32_MIN, INT32_MAX), -453746432);
  EXPECT_EQ(r.Range(0, 2), 1);
  EXPECT_EQ(r.Range(9, 9), 9);
  EXPECT_THROW(r.Range(2, 1), std::invalid_argument);

  // The unshuffled fill takes the kinds in the order drawn.
  CreateStageUtil::Seed(1);
  const GameUtil plain = CreateStageUtil::CreateRandomFullBoard({8, 8}, false, 0);
  EXPECT_TRUE(plain.ToString().starts_with(
      "8|8|0,0,0,0,0,0,0,0,0,7,7,33,33,19,19,0,0,32,32,29,29,21,21,0,0,27,27,14,14,"))
      << plain.ToString();
}

struct PinnedBoard {
  Posi size;
  int32_t blockCount;
  uint64_t seed;
  const char* stage;
};

TEST(RandomBoard, FixedBoardPerSeed) {
  const PinnedBoard cases[] = {
      {{8, 8},
       0,
       1,
       "8|8|0,0,0,0,0,0,0,0,0,36,19,7,7,33,19,0,0,30,17,7,21,5,29,0,0,7,33,14,27,24,24,0,0,4,30,"
       "29,4,32,11,0,0,27,21,36,29,5,36,0,0,17,29,32,14,11,36,0,0,0,0,0,0,0,0,0"},
      {{10, 10},
       0,
       2,
       "10|10|0,0,0,0,0,0,0,0,0,0,0,18,4,35,24,7,18,20,32,0,0,23,14,12,28,23,6,35,14,0,0,15,3,7,"
       "34,31,24,9,26,0,0,26,23,31,34,12,14,11,20,0,0,18,21,14,15,19,21,34,34,0,0,11,28,19,15,29,"
       "29,4,25,0,0,27,18,4,32,25,9,15,23,0,0,28,6,28,4,27,21,21,3,0,0,0,0,0,0,0,0,0,0,0"},
      {{9, 9},
       4,
       5,
       "9|9|0,0,0,0,0,0,0,0,0,0,22,-1,26,27,4,32,25,0,0,-1,2,-1,8,37,-1,37,0,0,8,4,35,18,4,34,36,"
       "0,0,-1,34,22,16,32,35,34,0,0,4,22,-1,2,-1,8,26,0,0,25,-1,25,6,34,8,18,0,0,25,22,-1,16,6,"
       "36,27,0,0,0,0,0,0,0,0,0,0"},
      {{9, 9},
       3,
       6,
       "9|9|0,0,0,0,0,0,0,0,0,0,15,9,3,27,33,31,32,0,0,24,27,-1,2,15,31,30,0,0,2,11,-1,11,24,34,"
       "36,0,0,12,7,33,-1,7,30,3,0,0,27,34,36,5,-1,32,5,0,0,5,9,-1,5,3,12,30,0,0,24,3,27,-1,30,-1,"
       "24,0,0,0,0,0,0,0,0,0,0"},
  };
  for (const PinnedBoard& c : cases) {
    CreateStageUtil::Seed(c.seed);
    EXPECT_EQ(CreateStageUtil::CreateRandomFullBoard(c.size, true, c.blockCount).ToString(),
              c.stage)
        << "seed " << c.seed;
  }
}

TEST(RandomBoard, SameSeedSameBoardsAndThreadsHaveTheirOwnSource) {
  auto make = [](uint64_t seed) {
    CreateStageUtil::Seed(seed);
    return CreateStageUtil::CreateRandomFullBoard({10, 10}, true, 0).ToString();
  };
  const std::string a = make(3);
  EXPECT_EQ(make(3), a);
  EXPECT_NE(make(4), a);
  std::string fromThread;
  std::thread worker([&] {
    // Seeding here leaves the main thread's source alone.
    fromThread = make(3);
  });
  CreateStageUtil::Seed(3);
  worker.join();
  EXPECT_EQ(fromThread, a);
  EXPECT_EQ(CreateStageUtil::CreateRandomFullBoard({10, 10}, true, 0).ToString(), a);
}

TEST(RandomBoard, PlayAreaTooLargeForTheKindsIsAnError) {
  // 13 x 13 cells would need more than four tiles of some kind.
  EXPECT_THROW(CreateStageUtil::CreateRandomFullBoard({15, 15}, false, 0), std::invalid_argument);
  EXPECT_THROW(CreateStageUtil::CreateRandomFullBoard({2, 5}, true, 0), std::invalid_argument);
}

// Two cell draws, row before column (argument order would leave it unspecified).
std::pair<Posi, Posi> DrawTwoCells(RandomSource& r, Posi size) {
  std::array<int32_t, 4> d{};
  for (int i = 0; i < 4; ++i)
    d[i] = r.Range(1, (i % 2 == 0 ? size.y : size.x) - 2);
  return {Posi(d[0], d[1]), Posi(d[2], d[3])};
}

// Finds a seed whose next two cell draws on the board's size are equal (or differ).
uint64_t SeedWhere(const GameUtil& board, bool equalDraws) {
  for (uint64_t seed = 1;; ++seed) {
    RandomSource r(seed);
    const auto [a, c] = DrawTwoCells(r, board.Size());
    if ((a == c) == equalDraws)
      return seed;
  }
}

GameUtil SwapBoard() {
  return GameUtil("5|5|0,0,0,0,0,0,1,2,3,0,0,-1,1,2,0,0,4,4,3,0,0,0,0,0,0");
}

TEST(RandomPosiChenge, SwapsTheDrawnCellsAndKeepsListsCurrent) {
  GameUtil board = SwapBoard();
  const uint64_t seed = SeedWhere(board, false);
  RandomSource r(seed);
  const auto [a, c] = DrawTwoCells(r, board.Size());
  const int32_t atA = board.At(a);
  const int32_t atC = board.At(c);

  CreateStageUtil::Seed(seed);
  EXPECT_TRUE(CreateStageUtil::RandomPosiChenge(board));
  EXPECT_EQ(board.At(a), atC);
  EXPECT_EQ(board.At(c), atA);
  // The lists hold the same positions as freshly built ones (order aside).
  GameUtil rebuilt(board.ToString());
  for (int32_t k = 1; k <= GameUtil::TypeLength; ++k) {
    auto got = board.typeSet()[k];
    auto want = rebuilt.typeSet()[k];
    auto less = [](Posi p, Posi q) { return p.y != q.y ? p.y < q.y : p.x < q.x; };
    std::sort(got.begin(), got.end(), less);
    std::sort(want.begin(), want.end(), less);
    EXPECT_EQ(got, want) << "kind " << k;
  }
}

TEST(RandomPosiChenge, SameCellTwiceChangesNothing) {
  GameUtil board = SwapBoard();
  const std::string before = board.ToString();
  const auto lists = board.typeSet();
  CreateStageUtil::Seed(SeedWhere(board, true));
  EXPECT_FALSE(CreateStageUtil::RandomPosiChenge(board));
  EXPECT_EQ(board.ToString(), before);
  EXPECT_EQ(board.typeSet(), lists);
}

TEST(RandomPosiChenge, TileAndBlockSwapMovesTheTilesEntry) {
  // Every play-area cell but one is a block: any real swap moves the tile.
  GameUtil board("5|5|0,0,0,0,0,0,-1,-1,-1,0,0,-1,7,-1,0,0,-1,-1,-1,0,0,0,0,0,0");
  CreateStageUtil::Seed(1);
  for (int i = 0; i < 50; ++i) {
    CreateStageUtil::RandomPosiChenge(board);
    ASSERT_EQ(board.typeSet()[7].size(), 1u);
    EXPECT_EQ(board.At(board.typeSet()[7][0]), 7);
  }
}

TEST(RandomPosiChenge, NeedsBuiltLists) {
  GameUtil bare(Posi(5, 5));
  EXPECT_THROW(CreateStageUtil::RandomPosiChenge(bare), std::logic_error);
  // BoardShaping builds them first.
  EXPECT_NO_THROW(CreateStageUtil::BoardShaping(bare));
}

TEST(DitectList, DistinctValuesInRange) {
  CreateStageUtil::Seed(5);
  const auto values = CreateStageUtil::DitectList(10, 10);
  auto sorted = values;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(CreateStageUtil::DitectList(5, 3).size(), 3u);
  EXPECT_TRUE(CreateStageUtil::DitectList(5, 0).empty());
  // More values than the range holds would draw for ever.
  EXPECT_THROW(CreateStageUtil::DitectList(3, 4), std::invalid_argument);
}

}  // namespace
}  // namespace pairpath
