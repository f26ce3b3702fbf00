// Random full boards and random swaps for the stage generator.
#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <stdexcept>

#include "solver/create_stage_util.h"

namespace pairpath {

namespace {

// Two pairs of a kind at most.
constexpr int32_t kMaxPerKind = 4;

void RequirePlayArea(const GameUtil& gameUtil, const char* what) {
  const Posi size = gameUtil.Size();
  if (size.y < 3 || size.x < 3) {
    throw std::invalid_argument(
        fmt::format("{}: a {}x{} grid has no play area", what, size.y, size.x));
  }
}

// Separate statements fix the order of the two draws, which a seeded run needs to repeat its
// boards. The frame is left out: a height of 5 gives rows 1 to 3.
Posi DrawPlayCell(const GameUtil& gameUtil) {
  const Posi size = gameUtil.Size();
  // Row first, then column.
  const int32_t y = CreateStageUtil::Random().Range(1, size.y - 2);
  const int32_t x = CreateStageUtil::Random().Range(1, size.x - 2);
  return Posi(y, x);
}

// The moved cell goes to the end of the list, so list order changes with swaps.
void MoveEntry(std::vector<Posi>& list, Posi from, Posi to) {
  if (auto it = std::find(list.begin(), list.end(), from); it != list.end())
    list.erase(it);
  list.push_back(to);
}

}  // namespace

RandomSource& CreateStageUtil::Random() {
  thread_local RandomSource rand;
  return rand;
}

void CreateStageUtil::Seed(uint64_t seed) {
  Random().Seed(seed);
}

GameUtil CreateStageUtil::CreateRandomFullBoard(Posi size, bool random, int32_t blockCount) {
  GameUtil b(size);
  if (random)
    RequirePlayArea(b, "random full board");

  // Tiles placed per kind, indexed by the kind's own number, hence the extra element.
  std::array<int32_t, GameUtil::TypeLength + 1> counts{};
  const auto anyKindOpen = [&] {
    for (int32_t k = 1; k <= GameUtil::TypeLength; ++k) {
      if (counts[k] + 2 <= kMaxPerKind)
        return true;
    }
    return false;
  };

  int32_t v = 0;
  if (blockCount < 1) {
    v = Random().Range(1, GameUtil::TypeLength);
  } else {
    v = GameUtil::Block;
    --blockCount;
  }
  int32_t placed = 0;
  // The play area is odd exactly when the whole grid is. A 5x5 grid has 9 play cells: one lone
  // block leaves 8, or four pairs.
  bool loneBlockDone = (int64_t{size.y} * size.x) % 2 == 0;
  const int64_t playCells = int64_t{std::max(size.y - 2, 0)} * std::max(size.x - 2, 0);
  int64_t filled = 0;

  for (int32_t y = 0; y < size.y; ++y) {
    for (int32_t x = 0; x < size.x; ++x) {
      const Posi p(y, x);
      if (b.IsLimit(p)) {
        b.SetCell(p, GameUtil::Empty);
        continue;
      }
      ++filled;
      if (!loneBlockDone) {
        b.SetCell(p, GameUtil::Block);
        loneBlockDone = true;
        continue;
      }
      b.SetCell(p, v);
      // The value stays for two cells in a row; only after the second is a new one chosen,
      // remaining block pairs first.
      if (++placed < 2)
        continue;
      if (v >= 0)
        counts[v] += 2;
      if (blockCount > 0) {
        v = GameUtil::Block;
        --blockCount;
      } else if (anyKindOpen()) {
        // Redraws until a kind has room; anyKindOpen has just shown that one exists, so the loop
        // can end.
        do {
          v = Random().Range(1, GameUtil::TypeLength);
        } while (counts[v] + 2 > kMaxPerKind);
      } else if (filled < playCells) {
        // Every kind already has four tiles: the draw below could never end.
        throw std::invalid_argument(
            fmt::format("random full board: a {}x{} play area holds more than {} tiles", size.y - 2,
                        size.x - 2, GameUtil::TypeLength * kMaxPerKind));
      }
      // Also reached with every kind used up when the last play cell is filled; v is then stale
      // but no longer placed.
      placed = 0;
    }
  }

  if (random) {
    // Counts attempts: a draw that hits the same cell twice swaps nothing and is not repeated.
    for (int i = 0; i < 100; ++i) {
      b.CreateTypeSet();
      RandomPosiChenge(b);
    }
  }
  // With random false, this is the only build of the kind lists.
  b.CreateTypeSet();
  return b;
}

bool CreateStageUtil::RandomPosiChenge(GameUtil& gameUtil) {
  RequirePlayArea(gameUtil, "random swap");
  if (!gameUtil.HasTypeSet())
    throw std::logic_error("random swap: the board's kind lists are not built");
  const Posi a = DrawPlayCell(gameUtil);
  const Posi c = DrawPlayCell(gameUtil);
  if (a == c)
    return false;
  const int32_t atA = gameUtil.At(a);
  const int32_t atC = gameUtil.At(c);
  gameUtil.SetCell(a, atC);
  gameUtil.SetCell(c, atA);
  // Equal values work too, as both moves then edit one list: [a, c] becomes [c, c], then [c, a].
  if (atA >= 0)
    MoveEntry(gameUtil.TypeSetEntry(atA), a, c);
  if (atC >= 0)
    MoveEntry(gameUtil.TypeSetEntry(atC), c, a);
  return true;
}

bool CreateStageUtil::BoardShaping(GameUtil& gameUtil) {
  gameUtil.CreateTypeSet();
  return RandomPosiChenge(gameUtil);
}

std::vector<int32_t> CreateStageUtil::DitectList(int32_t maxValue, int32_t count) {
  // Without this check the loop below would redraw forever once every value was taken. A count of
  // zero or less returns an empty list without drawing.
  if (count > maxValue) {
    throw std::invalid_argument(
        fmt::format("{} different values cannot be drawn from 0 to {}", count, maxValue - 1));
  }
  std::vector<int32_t> values;
  while (static_cast<int32_t>(values.size()) < count) {
    // Repeats are dropped and drawn again: for count 2, draws of 3, 3, 1 give {3, 1}. Redraws grow
    // frequent as count nears maxValue.
    const int32_t n = Random().Range(0, maxValue - 1);
    if (std::find(values.begin(), values.end(), n) == values.end())
      values.push_back(n);
  }
  return values;
}

}  // namespace pairpath
