// The solver's board mirror refuses a bad erase before it changes anything.
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <vector>

#include "fast_board.h"
#include "test_boards.h"

namespace pairpath::testing {
namespace {

// Kind 1 at (1,1) and (2,2), kind 2 at (1,2) and (2,1), a block at (3,3).
GameUtil Small() {
  return BoardFromRows(
      {{0, 0, 0, 0, 0}, {0, 1, 2, 0, 0}, {0, 2, 1, 0, 0}, {0, 0, 0, -1, 0}, {0, 0, 0, 0, 0}});
}

struct BadErase {
  const char* why;
  EraseSearchResult e;
};

TEST(FastBoard, RefusedEraseLeavesTheMirrorUnchanged) {
  const BadErase cases[] = {
      {"empty origin", {Posi(1, 3), Posi(1, 1), {}}},
      {"block origin", {Posi(3, 3), Posi(1, 1), {}}},
      {"target of another kind", {Posi(1, 1), Posi(1, 2), {}}},
      {"empty target", {Posi(1, 1), Posi(0, 0), {}}},
      {"the same tile twice", {Posi(1, 1), Posi(1, 1), {}}},
      {"target outside the grid", {Posi(1, 1), Posi(5, 9), {}}},
  };
  const GameUtil board = Small();
  for (const BadErase& c : cases) {
    SCOPED_TRACE(c.why);
    detail::FastBoard mirror(board);
    EXPECT_THROW(mirror.EraseMain(c.e), std::logic_error);
    EXPECT_EQ(mirror.Key(), detail::FastBoard(board).Key());
    EXPECT_EQ(mirror.Able(), 5);
    EXPECT_FALSE(mirror.IsClear());
    GameUtil written = board;
    mirror.WriteBack(written, {});
    EXPECT_EQ(written.ToString(), board.ToString());
    EXPECT_EQ(written.typeSet(), board.typeSet());
    EXPECT_TRUE(written.log().empty());
  }
  // A good erase still goes through.
  detail::FastBoard mirror(board);
  mirror.EraseMain({Posi(1, 1), Posi(2, 2), {Posi(1, 0), Posi(2, 0)}});
  EXPECT_EQ(mirror.Able(), 3);
  EXPECT_EQ(mirror.KindCount(Posi(1, 2)), 2u);
}

// The mirror's pair list and paths against the board model's own, on part-played boards of
// every grid size (kind lists out of row-major order included), and on every position after
// them down to the end of a random play, where the open space gives the bent paths, their ties
// and the middle leg's kind-blocking.
TEST(FastBoard, PairsAndPathsAreTheBoardModels) {
  const struct {
    Posi size;
    int32_t blocks;
  } grids[] = {{{8, 8}, 0}, {{10, 10}, 0}, {{9, 9}, 3}, {{9, 9}, 4}};
  for (const auto& grid : grids) {
    for (uint64_t seed = 1; seed <= 60; ++seed) {
      GameUtil board = PartErasedBoard(grid.size, grid.blocks, seed, seed % 25, seed % 4);
      std::mt19937_64 pick(seed);
      while (true) {
        SCOPED_TRACE(board.ToString());
        const detail::FastBoard mirror(board);
        std::vector<detail::FastBoard::Pair> pairs(mirror.MaxPairs() + 1);
        pairs.resize(mirror.Pairs(pairs.data()));
        const auto expected = board.SearchErasePosiAll();
        ASSERT_EQ(pairs.size(), expected.size());
        for (size_t i = 0; i < pairs.size(); ++i)
          ASSERT_EQ(mirror.PathOf(pairs[i]), expected[i]) << "pair " << i;
        if (expected.empty())
          break;
        board.EraseMain(expected[pick() % expected.size()]);
      }
    }
  }
}

// One mirror carried through a random play and back by its own erase and undo (which keep the
// tiles' runs as they go) lists every position as the board model does.
TEST(FastBoard, ErasesAndUndoesKeepTheListingTheBoardModels) {
  const struct {
    Posi size;
    int32_t blocks;
  } grids[] = {{{8, 8}, 0}, {{10, 10}, 0}, {{9, 9}, 4}};
  const auto expectSame = [](const detail::FastBoard& mirror, const GameUtil& board) {
    std::vector<detail::FastBoard::Pair> pairs(mirror.MaxPairs() + 1);
    pairs.resize(mirror.Pairs(pairs.data()));
    const auto expected = board.SearchErasePosiAll();
    EXPECT_EQ(mirror.Key(), detail::FastBoard(board).Key());
    ASSERT_EQ(pairs.size(), expected.size());
    for (size_t i = 0; i < pairs.size(); ++i)
      ASSERT_EQ(mirror.PathOf(pairs[i]), expected[i]) << "pair " << i;
  };
  for (const auto& grid : grids) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      GameUtil board = PartErasedBoard(grid.size, grid.blocks, seed, 0, 0);
      detail::FastBoard mirror(board);
      std::mt19937_64 pick(seed);
      int erased = 0;
      while (true) {
        SCOPED_TRACE(board.ToString());
        expectSame(mirror, board);
        const auto pairs = board.SearchErasePosiAll();
        if (pairs.empty())
          break;
        const EraseSearchResult e = pairs[pick() % pairs.size()];
        board.EraseMain(e);
        mirror.EraseMain(e);
        ++erased;
      }
      for (; erased > 0; --erased) {
        board.Reverse();
        mirror.Undo();
        SCOPED_TRACE(board.ToString());
        expectSame(mirror, board);
      }
    }
  }
}

// A path worked out later, on an earlier position's occupancy (the present one with the tiles
// erased since then filled back in), is the one worked out on that position at the time. Some
// erases come in runs listed on one position, as the search's forced erases do; a random play
// to the end gives erased tiles that once kind-blocked a middle leg.
TEST(FastBoard, PathsOnAnEarlierPositionAreTheOnesWorkedOutThere) {
  const struct {
    Posi size;
    int32_t blocks;
  } grids[] = {{{8, 8}, 0}, {{10, 10}, 0}, {{9, 9}, 4}};
  for (const auto& grid : grids) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      const GameUtil board = PartErasedBoard(grid.size, grid.blocks, seed, 0, 0);
      SCOPED_TRACE(board.ToString());
      detail::FastBoard mirror(board);
      std::mt19937_64 pick(seed);
      std::vector<detail::FastBoard::Pair> steps;
      std::vector<bool> runStart;
      std::vector<EraseSearchResult> expected;
      const auto expectPathsOnEarlierPositions = [&] {
        detail::FastBoard::Occupancy at;
        mirror.CopyOccupancy(at);
        for (size_t i = steps.size(), runEnd = steps.size(); i-- > 0;) {
          at.FillBack(steps[i]);
          if (!runStart[i])
            continue;
          for (size_t j = i; j < runEnd; ++j)
            ASSERT_EQ(mirror.PathOn(steps[j], at), expected[j]) << "erase " << j;
          runEnd = i;
        }
      };
      while (true) {
        std::vector<detail::FastBoard::Pair> pairs(mirror.MaxPairs() + 1);
        pairs.resize(mirror.Pairs(pairs.data()));
        if (pairs.empty())
          break;
        // One pair, or a run of up to three listed pairs with no tile in common.
        std::vector<detail::FastBoard::Pair> run;
        if (pick() % 3 == 0) {
          uint64_t taken = 0;
          for (const auto& pair : pairs) {
            const uint64_t bits = (uint64_t{1} << mirror.InteriorBit(pair.a)) |
                                  (uint64_t{1} << mirror.InteriorBit(pair.b));
            if (run.size() < 3 && !(taken & bits)) {
              run.push_back(pair);
              taken |= bits;
            }
          }
        } else {
          run.push_back(pairs[pick() % pairs.size()]);
        }
        for (size_t i = 0; i < run.size(); ++i) {
          expected.push_back(mirror.PathOf(run[i]));
          steps.push_back(run[i]);
          runStart.push_back(i == 0);
        }
        for (const auto& pair : run)
          mirror.Erase(pair);
        expectPathsOnEarlierPositions();
      }
      // And back up through undos, where the present position is an earlier one again.
      while (!steps.empty()) {
        mirror.Undo();
        steps.pop_back();
        runStart.pop_back();
        expected.pop_back();
        // The run an undo cut short was listed on the position before its first erase still.
        expectPathsOnEarlierPositions();
      }
    }
  }
}

// A 6x6 play area with kinds of 8, 6, 5, 4, 3 and 2 tiles and 8 empty cells, shuffled: the
// game's own boards only have kinds of two and four tiles.
GameUtil MixedKindsBoard(uint64_t seed) {
  std::vector<int32_t> inside;
  for (const auto& [kind, tiles] : {std::pair{1, 8}, {2, 6}, {3, 5}, {4, 4}, {5, 3}, {6, 2}})
    inside.insert(inside.end(), tiles, kind);
  inside.resize(36, 0);
  std::shuffle(inside.begin(), inside.end(), std::mt19937_64(seed));
  std::vector<std::vector<int32_t>> rows(8, std::vector<int32_t>(8, 0));
  for (int i = 0; i < 36; ++i)
    rows[1 + i / 6][1 + i % 6] = inside[i];
  return BoardFromRows(rows);
}

// The kind lists through random erases, undos and the search's reordering without an erase
// (MoveToEnd), against a plain model: an erase drops the pair and keeps the rest in order, an
// undo puts origin and target back at the end, a move does both at once.
TEST(FastBoard, KindListsFollowAPlainModelThroughErasesUndosAndMoves) {
  std::vector<std::pair<const char*, GameUtil>> boards;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    boards.emplace_back("mixed kinds", MixedKindsBoard(seed));
    boards.emplace_back("10x10", PartErasedBoard({10, 10}, 0, seed, 0, 0));
    boards.emplace_back("9x9 with blocks, lists out of order",
                        PartErasedBoard({9, 9}, 4, seed, 12, 5));
  }
  for (size_t i = 0; i < boards.size(); ++i) {
    const auto& [name, board] = boards[i];
    SCOPED_TRACE(::testing::Message() << name << " " << board.ToString());
    detail::FastBoard mirror(board);
    auto model = board.typeSet();
    std::vector<EraseSearchResult> erased;  // with their paths, for the write-back
    const auto drop = [&](int kind, Posi a, Posi b) {
      auto& list = model[kind];
      list.erase(std::remove_if(list.begin(), list.end(), [&](Posi p) { return p == a || p == b; }),
                 list.end());
    };
    std::mt19937_64 pick(i);
    for (int step = 0; step < 400; ++step) {
      std::vector<detail::FastBoard::Pair> pairs(mirror.MaxPairs() + 1);
      pairs.resize(mirror.Pairs(pairs.data()));
      const int action = static_cast<int>(pick() % 3);
      if ((action == 0 || pairs.empty()) && !erased.empty()) {
        mirror.Undo();
        const EraseSearchResult& e = erased.back();
        model[board.At(e.origin)].push_back(e.origin);
        model[board.At(e.origin)].push_back(e.target);
        erased.pop_back();
      } else if (pairs.empty()) {
        break;
      } else {
        const detail::FastBoard::Pair pair = pairs[pick() % pairs.size()];
        const int kind = board.At(pair.a);
        drop(kind, pair.a, pair.b);
        if (action == 1) {
          mirror.MoveToEnd(pair);
          model[kind].push_back(pair.a);
          model[kind].push_back(pair.b);
        } else {
          erased.push_back(mirror.PathOf(pair));
          mirror.Erase(pair);
        }
      }
      SCOPED_TRACE(::testing::Message() << "step " << step);
      GameUtil written = board;
      mirror.WriteBack(written, erased);
      ASSERT_EQ(written.typeSet(), model);
      for (int k = 1; k <= GameUtil::TypeLength; ++k) {
        if (!model[k].empty()) {
          ASSERT_EQ(mirror.KindCount(model[k].front()), model[k].size()) << "kind " << k;
        }
      }
      ASSERT_EQ(mirror.Key(), detail::FastBoard(written).Key());
    }
  }
}

}  // namespace
}  // namespace pairpath::testing
