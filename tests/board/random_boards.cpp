/*
 * Builds a random GameUtil board from a recipe by one of two routes. A wild board gets a random
 * value in each cell, while a normal one is filled with shuffled pairs inside an empty frame and
 * then thinned out. Cells are written first and the kind lists are built from them afterwards with
 * CreateTypeSet.
 */
#include "random_boards.h"

#include <algorithm>
#include <vector>

namespace pairpath::testing {

GameUtil RandomBoard(const BoardRecipe& recipe, std::mt19937& rng) {
  const int32_t n = recipe.size;
  if (recipe.wild) {
    GameUtil board(Posi(n, n));
    // Both ends are included, so this covers blocks, empties and tiles. CreateTypeSet throws on a
    // kind above 37, which limits recipe.kinds.
    std::uniform_int_distribution<int32_t> value(-1, recipe.kinds);
    std::bernoulli_distribution empty(recipe.emptied);
    for (int32_t y = 0; y < n; ++y) {
      for (int32_t x = 0; x < n; ++x)
        board.SetCell(Posi(y, x), empty(rng) ? GameUtil::Empty : value(rng));
    }
    board.CreateTypeSet();
    return board;
  }
  std::vector<Posi> interior;
  for (int32_t y = 1; y < n - 1; ++y) {
    for (int32_t x = 1; x < n - 1; ++x)
      interior.emplace_back(y, x);
  }
  std::shuffle(interior.begin(), interior.end(), rng);

  GameUtil board(Posi(n, n));
  // A cursor through the shuffled cells: blocks take the first ones, pairs the rest, and an odd
  // last cell stays empty. Size 9 with 5 blocks leaves 44 of 49 cells, or 22 pairs.
  size_t next = 0;
  for (int32_t i = 0; i < recipe.blocks && next < interior.size(); ++i)
    board.SetCell(interior[next++], GameUtil::Block);
  std::uniform_int_distribution<int32_t> kind(1, recipe.kinds);
  std::vector<std::pair<Posi, Posi>> pairs;
  while (next + 1 < interior.size()) {
    const int32_t k = kind(rng);
    board.SetCell(interior[next], k);
    board.SetCell(interior[next + 1], k);
    pairs.emplace_back(interior[next], interior[next + 1]);
    next += 2;
  }
  board.CreateTypeSet();

  // The cast rounds down: half of 25 pairs removes 12.
  const auto toRemove = static_cast<size_t>(recipe.emptied * static_cast<double>(pairs.size()));
  if (toRemove == 0)
    return board;
  if (!recipe.playErases) {
    for (size_t i = 0; i < toRemove; ++i) {
      board.SetCell(pairs[i].first, GameUtil::Empty);
      board.SetCell(pairs[i].second, GameUtil::Empty);
    }
    board.CreateTypeSet();
    return board;
  }
  // Erase pairs the rule allows, with an occasional undo, until enough are gone or none is left.
  std::vector<EraseSearchResult> found;
  size_t erased = 0;
  while (erased < toRemove) {
    board.SearchErasePosiAll(found);
    if (found.empty())
      break;
    // The upper bound is size() - 1, which would wrap around on an empty list, so the break above
    // has to come first.
    const auto& pick = found[std::uniform_int_distribution<size_t>(0, found.size() - 1)(rng)];
    board.EraseMain(pick);
    ++erased;
    if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) {
      board.Reverse();
      --erased;
    }
  }
  return board;
}

}  // namespace pairpath::testing
