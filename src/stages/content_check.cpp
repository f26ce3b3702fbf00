/*
 * Checks stage strings and their stored answers against the rules of a mode. CheckStageConventions
 * parses a stage, walks its grid once to count blocks and tiles per kind, then compares the counts
 * with the limits from ConventionsOf. CheckAnswerReplay plays an answer pair by pair on a board of
 * its own, asking PathIsOpen about each stored path before erasing. Both return text for the first
 * failure and nullopt on success.
 */
#include "stages/content_check.h"

#include <fmt/format.h>

#include <map>

namespace pairpath {

StageConventions ConventionsOf(GameMode mode) {
  switch (mode) {
    case GameMode::normal66:
      // The grid counts the empty frame: 8x8 leaves a 6x6 play area, so 36 tiles.
      return {Posi(8, 8), 11, 16, 4, false};
    case GameMode::normal88:
      return {Posi(10, 10), 19, 24, 6, false};
    case GameMode::block77:
      // The 7x7 play area has 49 cells, so the block count must be odd for the tiles to pair up:
      // 49 - 7 = 42, 49 - 9 = 40.
      return {Posi(9, 9), 11, 18, 4, true};
  }
  return {Posi(0, 0), 0, 0, 0, false};
}

std::optional<std::string> CheckStageConventions(GameMode mode, const std::string& stage) {
  const StageConventions c = ConventionsOf(mode);
  std::optional<GameUtil> board;
  try {
    board.emplace(stage);
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  // Must come before the cell loop, which takes its bounds from the mode and not from the board.
  if (!(board->Size() == c.grid)) {
    return fmt::format("grid is {}x{}, the mode needs {}x{}", board->Size().y, board->Size().x,
                       c.grid.y, c.grid.x);
  }
  if (board->ToString() != stage)
    return std::string("stage string is not in its written form");
  int blocks = 0;
  std::map<int32_t, int> perKind;
  for (int32_t y = 0; y < c.grid.y; ++y) {
    for (int32_t x = 0; x < c.grid.x; ++x) {
      const int32_t v = board->At(y, x);
      if (board->IsLimit({y, x})) {
        if (v != GameUtil::Empty)
          return fmt::format("frame cell {}:{} is not empty", y, x);
        continue;
      }
      if (v == GameUtil::Empty)
        return fmt::format("play-area cell {}:{} is empty", y, x);
      if (v == GameUtil::Block) {
        ++blocks;
      } else {
        ++perKind[v];
      }
    }
  }
  if (c.blocks ? (blocks != 7 && blocks != 9) : blocks != 0) {
    return fmt::format("{} block(s); the mode needs {}", blocks, c.blocks ? "7 or 9" : "none");
  }
  for (const auto& [kind, count] : perKind) {
    // Tiles leave two at a time, so an odd count could never be cleared.
    if (count % 2 != 0)
      return fmt::format("kind {} has an odd number of tiles ({})", kind, count);
    if (count > c.maxTilesPerKind) {
      return fmt::format("kind {} has {} tiles, more than {}", kind, count, c.maxTilesPerKind);
    }
  }
  const int kinds = static_cast<int>(perKind.size());
  if (kinds < c.minKinds || kinds > c.maxKinds) {
    return fmt::format("{} distinct kinds, outside {}..{}", kinds, c.minKinds, c.maxKinds);
  }
  return std::nullopt;
}

bool PathIsOpen(const GameUtil& board, const EraseSearchResult& pair) {
  if (pair.root.size() > 2)
    return false;
  std::vector<Posi> chain{pair.origin};
  for (Posi p : pair.root)
    chain.push_back(p);
  chain.push_back(pair.target);
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    const Posi from = chain[i];
    const Posi to = chain[i + 1];
    if (!board.InsideBoard(from) || !board.InsideBoard(to))
      return false;
    if (from.y != to.y && from.x != to.x)
      return false;  // not a straight link
    const Posi step = to.Subling(from).Normalize();
    // Bend points themselves must be empty; the two tiles are the only non-empty cells allowed.
    if (i > 0 && board.At(from) != GameUtil::Empty)
      return false;
    if (step == Posi())
      continue;  // a bend on an end of its link adds no cells
    // Visits only the cells strictly between the ends: from 1:1 to 1:4 it reads 1:2 and 1:3. The
    // straight-link test above guarantees that stepping reaches the target.
    for (Posi p = from.Add(step); !(p == to); p = p.Add(step)) {
      if (board.At(p) != GameUtil::Empty)
        return false;
    }
  }
  // A bend point equal to the target would have been checked as empty above and failed.
  return true;
}

std::optional<std::string> CheckAnswerReplay(const std::string& stage,
                                             const AnswerSequence& answer) {
  // A stage that fails to parse throws to the caller here, unlike in CheckStageConventions.
  GameUtil board(stage);
  for (size_t step = 0; step < answer.size(); ++step) {
    const auto& pair = answer[step];
    const auto where = [&](std::string_view why) {
      return fmt::format("step {} ({} - {}): {}", step + 1, pair.origin.ToString(),
                         pair.target.ToString(), why);
    };
    if (!board.InsideBoard(pair.origin) || !board.InsideBoard(pair.target)) {
      return where("a tile lies outside the grid");
    }
    // Without this, a tile would match its own kind and, with no bends, its zero-length path would
    // count as open.
    if (pair.origin == pair.target)
      return where("both ends are the same cell");
    const int32_t kind = board.At(pair.origin);
    if (kind <= 0)
      return where("the origin holds no tile");
    if (board.At(pair.target) != kind)
      return where("the two tiles are not of one kind");
    if (!PathIsOpen(board, pair))
      return where("the stored path is not open");
    // Erased only after every check has passed; later pairs are judged on the board this leaves,
    // so the order of the answer matters.
    board.EraseMain(pair);
  }
  if (!board.IsClear())
    return fmt::format("after {} step(s) tiles are left", answer.size());
  return std::nullopt;
}

}  // namespace pairpath
