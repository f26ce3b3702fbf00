// Any text as a stage string: it either raises StageFormatError or builds a board on which the
// rule, erasing and undo all hold their invariants and agree with the literal rule.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "board/game_util.h"
#include "literal_rule.h"

namespace {

using pairpath::EraseSearchResult;
using pairpath::GameUtil;
using pairpath::Posi;

void Check(bool ok) {
  if (!ok)
    std::abort();
}

// Positions picked by the input's bytes, some outside the grid.
Posi Pick(const uint8_t* data, size_t size, size_t& at, Posi grid) {
  const uint8_t y = size ? data[at++ % size] : 0;
  const uint8_t x = size ? data[at++ % size] : 0;
  return Posi(static_cast<int32_t>(y % (grid.y + 2)) - 1,
              static_cast<int32_t>(x % (grid.x + 2)) - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<GameUtil> parsed;
  try {
    parsed.emplace(text);
  } catch (const pairpath::StageFormatError&) {
    return 0;
  }
  GameUtil& board = *parsed;
  const std::string stage = board.ToString();
  Check(GameUtil(stage).ToString() == stage);
  // Big boards are valid but slow; the rule is exercised on small ones.
  if (board.Size().y * static_cast<int64_t>(board.Size().x) > 144)
    return 0;
  (void)board.ToHash();
  (void)board.DebugString();
  (void)board.GetAbleCount();

  const auto all = board.SearchErasePosiAll();
  Check(all == pairpath::literal::SearchErasePosiAll(board));

  size_t at = 0;
  const Posi grid = board.Size();
  for (int i = 0; i < 4; ++i) {
    const Posi a = Pick(data, size, at, grid), b = Pick(data, size, at, grid);
    const int32_t type = board.InsideBoard(a) ? board.At(a) : 1;
    const auto got = board.IsErase(a, b, type);
    if (board.InsideBoard(a) && board.InsideBoard(b) && type >= 1 && type <= GameUtil::TypeLength)
      Check(got == pairpath::literal::IsErase(board, a, b, type));
    else
      Check(!got);
  }

  std::vector<Posi> removed;
  for (int i = 0; i < 3; ++i) {
    const Posi p = Pick(data, size, at, grid);
    if (board.InsideBoard(p))
      removed.push_back(p);
  }
  const auto lists = board.typeSet();
  Check(board.DifferenceSearch(removed) == pairpath::literal::DifferenceSearch(board, removed));
  Check(board.ToString() == stage && board.typeSet() == lists);

  // A few erases of found pairs and by tapped positions, then undo them all.
  std::vector<EraseSearchResult> found;
  for (int i = 0; i < 6; ++i) {
    board.SearchErasePosiAll(found);
    if (!found.empty() && i % 2 == 0) {
      board.EraseMain(found[(at++) % found.size()]);
    } else {
      const Posi a = Pick(data, size, at, grid), b = Pick(data, size, at, grid);
      const int32_t type = board.InsideBoard(a) ? board.At(a) : 1;
      (void)board.Erase(a, b, type);
    }
    (void)board.IsClear();
  }
  while (board.Reverse()) {
  }
  Check(board.ToString() == stage);
  Check(board.Turn() == 0);
  return 0;
}
