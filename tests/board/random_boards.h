#pragma once

// Random boards for comparing the library with the literal rule and for benchmarks.

#include <cstdint>
#include <random>
#include <string>

#include "board/game_util.h"

namespace pairpath::testing {

struct BoardRecipe {
  int32_t size = 10;        // grid size with its frame, square
  int32_t blocks = 0;       // fixed blocks in the play area
  int32_t kinds = 37;       // kinds drawn from 1..kinds
  double emptied = 0.0;     // share of tile pairs taken off afterwards (0 = full board)
  bool playErases = false;  // take pairs off by real erases and some undos, which reorders lists
  bool wild = false;        // any value in any cell, frame included, counts not even
};

// A board with an empty frame and an even number of tiles of each kind present (unless wild).
GameUtil RandomBoard(const BoardRecipe& recipe, std::mt19937& rng);

}  // namespace pairpath::testing
