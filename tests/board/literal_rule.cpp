/*
 * Finds erasable pairs by walking the grid cell by cell, as the yardstick for the library's
 * results. IsErase first tries a straight line through LineCheck, whose walks also give how far
 * each end can move, and then tries each column and row as the middle leg of a bent path. Search
 * applies this to pairs from a kind list, and SearchErasePosiAll runs through the kinds.
 * DifferenceSearch compares the full results before and after some cells are emptied. Scan order
 * is part of the result, since it decides between paths of equal length.
 */
#include "literal_rule.h"

#include <cstdlib>
#include <string>

namespace pairpath::literal {

namespace {
constexpr auto& Direction = GameUtil::Direction;
constexpr auto& Horizontal = GameUtil::Horizontal;
constexpr auto& Vertical = GameUtil::Vertical;
}  // namespace

// Counts the empty cells from the neighbour of origin onwards. If the walk ends on a tile of the
// type, that tile is counted too and find is set. On the example board, going right from 2:1 gives
// 3 with find set for type 3, because 2:4 holds a 3, but 2 without find for type 5.
int32_t WallCheck(const GameUtil& g, Posi origin, int d, int32_t type, bool& find) {
  find = false;
  Posi p = origin.Add(Direction[d]);
  int32_t count = 0;
  while (g.InsideBoard(p)) {
    if (g.At(p) == type) {
      find = true;
      return count + 1;
    }
    if (g.At(p) != GameUtil::Empty)
      return count;
    count = count + 1;
    p = p.Add(Direction[d]);
  }
  // The edge of the grid ended the walk. Frame cells were counted like others, which lets a path
  // run along the frame.
  return count;
}

// Gives the farthest free cell in each of two directions, or sets find when the walk meets target
// directly. In that case reach is only partly filled and must not be used.
std::array<Posi, 2> LineCheck(const GameUtil& g, Posi origin, Posi target, int32_t type,
                              const std::array<int, 2>& checkDire, bool& find) {
  find = false;
  std::array<Posi, 2> reach{};
  for (int i = 0; i < 2; ++i) {
    const int d = checkDire[i];
    bool met = false;
    int32_t n = WallCheck(g, origin, d, type, met);
    Posi p = origin.Add(Direction[d].Multiply(n));
    if (met) {
      if (p == target) {
        find = true;
        return reach;
      }
      // A tile of the type other than the target is an obstacle here, so step back to the free
      // cell before it.
      n = n - 1;
      p = origin.Add(Direction[d].Multiply(n));
    }
    if (n <= 0)
      p = origin;
    reach[i] = p;
  }
  return reach;
}

namespace {

std::optional<EraseSearchResult> ColumnCandidate(const GameUtil& g, Posi a, Posi b, int32_t type,
                                                 const std::array<Posi, 2>& hA,
                                                 const std::array<Posi, 2>& hB, int32_t x) {
  // Index 1 holds the low end of a span and index 0 the high end. Both ends must be able to move
  // sideways to column x.
  if (!(hA[1].x <= x && x <= hA[0].x && hB[1].x <= x && x <= hB[0].x))
    return std::nullopt;
  // Ends in one row leave no vertical leg; a detour between them is found by RowCandidate.
  if (a.y == b.y)
    return std::nullopt;
  const Posi s(a.y, x);
  const int d = b.y < a.y ? Vertical[1] : Vertical[0];
  bool met = false;
  const int32_t n = WallCheck(g, s, d, type, met);
  if (met) {
    if (s.Add(Direction[d].Multiply(n)) == b)
      return EraseSearchResult(a, b, {s});
    // Any other tile of the type ends the attempt, even one beyond b's row. For 1:1 to 3:3 on the
    // example board, the walk down column 2 passes 3:2 but hits the 3 at 4:2, so there is no path.
    return std::nullopt;
  }
  // The walk must cover the row distance. For 1:1 to 2:4 at x = 0 it counts 4 cells, at least the
  // 1 needed, and the bends are 1:0 and 2:0.
  if (n >= std::abs(a.y - b.y))
    return EraseSearchResult(a, b, {s, Posi(b.y, x)});
  return std::nullopt;
}

// The same test with rows and columns exchanged: the middle leg lies in row y. For 1:1 to 2:4 at y
// = 2 the walk from 2:1 meets the target itself, which gives the single bend 2:1.
std::optional<EraseSearchResult> RowCandidate(const GameUtil& g, Posi a, Posi b, int32_t type,
                                              const std::array<Posi, 2>& vA,
                                              const std::array<Posi, 2>& vB, int32_t y) {
  if (!(vA[1].y <= y && y <= vA[0].y && vB[1].y <= y && y <= vB[0].y))
    return std::nullopt;
  if (a.x == b.x)
    return std::nullopt;
  const Posi s(y, a.x);
  const int d = b.x < a.x ? Horizontal[1] : Horizontal[0];
  bool met = false;
  const int32_t n = WallCheck(g, s, d, type, met);
  if (met) {
    if (s.Add(Direction[d].Multiply(n)) == b)
      return EraseSearchResult(a, b, {s});
    return std::nullopt;
  }
  if (n >= std::abs(a.x - b.x))
    return EraseSearchResult(a, b, {s, Posi(y, b.x)});
  return std::nullopt;
}

}  // namespace

std::optional<EraseSearchResult> IsErase(const GameUtil& g, Posi a, Posi b, int32_t type) {
  // The ends are compared with each other but not with type, so a caller may pass a type that
  // neither end holds.
  if (g.At(b) == GameUtil::Block || g.At(a) == GameUtil::Block || g.At(a) != g.At(b))
    return std::nullopt;
  bool find = false;
  const auto hA = LineCheck(g, a, b, type, Horizontal, find);
  if (find)
    return EraseSearchResult(a, b, {});
  const auto hB = LineCheck(g, b, a, type, Horizontal, find);
  if (find)
    return EraseSearchResult(a, b, {});
  const auto vA = LineCheck(g, a, b, type, Vertical, find);
  if (find)
    return EraseSearchResult(a, b, {});
  const auto vB = LineCheck(g, b, a, type, Vertical, find);
  if (find)
    return EraseSearchResult(a, b, {});

  std::optional<EraseSearchResult> best;
  int32_t bestLength = 999;
  // True when the candidate has one bend and so ends the search.
  auto consider = [&](const std::optional<EraseSearchResult>& r) {
    if (!r)
      return false;
    if (r->root.size() == 1) {
      best = r;
      return true;
    }
    // Strictly shorter, so among equal lengths the candidate tried first stays. Changing the order
    // of the four loops below would change results.
    if (r->RootLength() < bestLength) {
      best = r;
      bestLength = r->RootLength();
    }
    return false;
  };
  const Posi size = g.Size();
  for (int32_t x = a.x; x >= 0; --x) {
    if (consider(ColumnCandidate(g, a, b, type, hA, hB, x)))
      return best;
  }
  for (int32_t x = a.x + 1; x <= size.x - 1; ++x) {
    if (consider(ColumnCandidate(g, a, b, type, hA, hB, x)))
      return best;
  }
  // Rows are tried even if a column already gave a path. For 1:1 to 2:4 the columns offer only
  // two-bend paths, and the one-bend path through 2:1 turns up here and replaces them.
  for (int32_t y = a.y; y >= 0; --y) {
    if (consider(RowCandidate(g, a, b, type, vA, vB, y)))
      return best;
  }
  for (int32_t y = a.y + 1; y <= size.y - 1; ++y) {
    if (consider(RowCandidate(g, a, b, type, vA, vB, y)))
      return best;
  }
  return best;
}

std::vector<EraseSearchResult> Search(const GameUtil& g, int32_t type) {
  std::vector<EraseSearchResult> out;
  const auto& lists = g.typeSet();
  if (type < 0 || type >= static_cast<int32_t>(lists.size()))
    return out;
  const auto& list = lists[type];
  // Pairs in the order of two-element combinations: earlier list entry first.
  for (size_t i = 0; i < list.size(); ++i) {
    // The earlier list entry becomes the origin, so lists reordered by an undo give other origins
    // and another order of results.
    for (size_t j = i + 1; j < list.size(); ++j) {
      if (auto r = IsErase(g, list[i], list[j], type))
        out.push_back(*r);
    }
  }
  return out;
}

std::vector<EraseSearchResult> SearchErasePosiAll(const GameUtil& g) {
  std::vector<EraseSearchResult> out;
  for (int32_t k = 1; k <= GameUtil::TypeLength; ++k) {
    for (const auto& r : Search(g, k))
      out.push_back(r);
  }
  return out;
}

std::vector<EraseSearchResult> DifferenceSearch(GameUtil g, std::span<const Posi> erasePosi) {
  std::vector<Posi> source;
  for (Posi p : erasePosi) {
    if (g.At(p) != GameUtil::Empty)
      source.push_back(p);
  }
  if (source.empty())
    return {};
  const auto before = SearchErasePosiAll(g);
  std::vector<int32_t> saved;
  // Save every value before clearing any cell. With a position listed twice, saving and clearing
  // in one loop would store Empty the second time.
  for (Posi p : source)
    saved.push_back(g.At(p));
  for (Posi p : source)
    g.SetCell(p, GameUtil::Empty);
  // Only the cells were changed; the kind lists still hold the emptied positions.
  const auto after = SearchErasePosiAll(g);
  for (size_t i = 0; i < source.size(); ++i)
    g.SetCell(source[i], saved[i]);
  // With nothing erasable beforehand the answer is empty, whatever the second search found.
  if (before.empty())
    return {};
  std::vector<EraseSearchResult> result;
  for (const auto& r : after) {
    bool seen = false;
    for (const auto& old : before)
      seen = seen || old.ToHash() == r.ToHash();
    if (!seen)
      result.push_back(r);
  }
  // Two emptied cells of one kind are still in its list and now hold equal values, so the second
  // search can join them. Results that start or end on an emptied cell are therefore dropped.
  for (Posi p : source) {
    std::vector<EraseSearchResult> kept;
    for (const auto& r : result) {
      if (!(r.origin == p) && !(r.target == p))
        kept.push_back(r);
    }
    result = kept;
  }
  return result;
}

}  // namespace pairpath::literal
