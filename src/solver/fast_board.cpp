#include "fast_board.h"

#include <fmt/format.h>
#include <cstdlib>
#include <stdexcept>

namespace pairpath::detail {

namespace {

// Fills a result in place; the bend list's list constructor is not inline.
inline void SetResult(EraseSearchResult& out, Posi a, Posi b) {
  out.origin = a;
  out.target = b;
  out.root.clear();
}
inline void SetResult(EraseSearchResult& out, Posi a, Posi b, Posi bend) {
  SetResult(out, a, b);
  out.root.push_back(bend);
}
inline void SetResult(EraseSearchResult& out, Posi a, Posi b, Posi first, Posi second) {
  SetResult(out, a, b);
  out.root.push_back(first);
  out.root.push_back(second);
}

}  // namespace

bool FastBoard::Fits(const GameUtil& g) {
  const Posi size = g.Size();
  if (size.y < 3 || size.x < 3 || size.y > kMaxSide || size.x > kMaxSide)
    return false;
  if ((size.y - 2) * (size.x - 2) > 64)
    return false;
  for (int32_t v : g.Cells()) {
    if (v < GameUtil::Block || v > GameUtil::TypeLength)
      return false;
  }
  const auto& lists = g.typeSet();
  if (lists.size() != GameUtil::TypeLength + 1)
    return false;
  // Every play-area tile listed exactly once, under its own kind, and nothing else listed.
  uint64_t seen = 0;  // play-area bits
  size_t listed = 0;
  for (int32_t k = 1; k <= GameUtil::TypeLength; ++k) {
    for (Posi p : lists[k]) {
      if (p.y < 1 || p.x < 1 || p.y > size.y - 2 || p.x > size.x - 2 || g.At(p) != k)
        return false;
      const uint64_t bit = uint64_t{1} << ((p.y - 1) * (size.x - 2) + (p.x - 1));
      if (seen & bit)
        return false;
      seen |= bit;
      ++listed;
    }
  }
  size_t tiles = 0;
  for (int32_t y = 1; y < size.y - 1; ++y) {
    for (int32_t x = 1; x < size.x - 1; ++x) {
      if (g.At(y, x) > 0)
        ++tiles;
    }
  }
  return tiles == listed;
}

FastBoard::FastBoard(const GameUtil& g) : FastBoard((Fits(g) ? g : Unsupported()), Checked{}) {}

const GameUtil& FastBoard::Unsupported() {
  throw std::logic_error("fast board: unsupported board");
}

FastBoard::FastBoard(const GameUtil& g, Checked) : height_(g.Size().y), width_(g.Size().x) {
  rowBits_ = (uint64_t{1} << width_) - 1;
  columnBits_ = (uint64_t{1} << height_) - 1;
  cells_.resize(g.Cells().size());
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const int v = g.At(y, x);
      cells_[Index(y, x)] = static_cast<int8_t>(v);
      if (v == GameUtil::Empty)
        continue;
      rows_[y] |= uint64_t{1} << x;
      cols_[x] |= uint64_t{1} << y;
      if (v > 0)
        ++tiles_;
      if (!g.IsLimit(Posi(y, x))) {
        filled_ |= uint64_t{1} << InteriorBit(Posi(y, x));
        ++able_;
      }
    }
  }
  const auto& lists = g.typeSet();
  emptyListSize_ = lists[0].size();
  size_t used = 0;
  for (int k = 1; k <= GameUtil::TypeLength; ++k) {
    lists_[k].cells = pool_.data() + used;
    used += lists[k].size();
    for (Posi p : lists[k])
      lists_[k].cells[lists_[k].count++] = p;
    UpdatePairKind(k);
  }
  log_.reserve(64);
  larger_.resize(static_cast<size_t>(MaxPairs()) + 1);
}

inline FastBoard::Reach FastBoard::ReachOf(int y, int x) const {
  Reach r;
  const uint64_t row = rows_[y];
  const uint64_t col = cols_[x];
  const uint64_t right = row >> (x + 1);
  r.right = right ? x + std::countr_zero(right) : width_ - 1;
  const uint64_t left = row & ((uint64_t{1} << x) - 1);
  r.left = left ? 64 - std::countl_zero(left) : 0;
  const uint64_t down = col >> (y + 1);
  r.down = down ? y + std::countr_zero(down) : height_ - 1;
  const uint64_t up = col & ((uint64_t{1} << y) - 1);
  r.up = up ? 64 - std::countl_zero(up) : 0;
  return r;
}

// The connection rule. A tile's reach along an axis is its run of empty cells: a walk that
// meets a tile of the kind other than the partner stops one short, just as at any wall. So the
// straight runs are "the partner is the first filled cell", and the column (row) scans only
// visit the columns (rows) inside both reaches, in the same order as the full scan.
inline bool FastBoard::IsErase(Posi a, const Reach& ra, Posi b, const Reach& rb, int type,
                               EraseSearchResult& out) const {
  // Both ends hold `type`: the mirror's kind lists are checked against the cells when it is
  // built, and erasing or undoing keeps them so.
  if (a.y == b.y && (b.x == ra.right + 1 || b.x == ra.left - 1)) {
    SetResult(out, a, b);
    return true;
  }
  if (a.x == b.x && (b.y == ra.down + 1 || b.y == ra.up - 1)) {
    SetResult(out, a, b);
    return true;
  }
  // Any bent path leaves a and enters b through an empty neighbour.
  if (ra.Enclosed(a) || rb.Enclosed(b))
    return false;

  bool met = false;
  bool haveBest = false;
  int bestLength = 999;
  // Returns true when a one-bend path was found (it wins at once).
  auto column = [&](int x) {
    const int d = b.y < a.y ? kUp : kDown;
    const int n =
        d == kUp ? WallCheck<kUp>(a.y, x, type, met) : WallCheck<kDown>(a.y, x, type, met);
    if (met) {
      if (x == b.x && (d == kUp ? a.y - n : a.y + n) == b.y) {
        SetResult(out, a, b, Posi(a.y, x));
        return true;
      }
      return false;
    }
    const int dy = std::abs(a.y - b.y);
    if (n >= dy) {
      const int length = std::abs(a.x - x) + dy + std::abs(x - b.x);
      if (length < bestLength) {
        SetResult(out, a, b, Posi(a.y, x), Posi(b.y, x));
        bestLength = length;
        haveBest = true;
      }
    }
    return false;
  };
  auto row = [&](int y) {
    const int d = b.x < a.x ? kLeft : kRight;
    const int n =
        d == kLeft ? WallCheck<kLeft>(y, a.x, type, met) : WallCheck<kRight>(y, a.x, type, met);
    if (met) {
      if (y == b.y && (d == kLeft ? a.x - n : a.x + n) == b.x) {
        SetResult(out, a, b, Posi(y, a.x));
        return true;
      }
      return false;
    }
    const int dx = std::abs(a.x - b.x);
    if (n >= dx) {
      const int length = std::abs(a.y - y) + dx + std::abs(y - b.y);
      if (length < bestLength) {
        SetResult(out, a, b, Posi(y, a.x), Posi(y, b.x));
        bestLength = length;
        haveBest = true;
      }
    }
    return false;
  };

  if (a.y != b.y) {
    const int lo = std::max(ra.left, rb.left);
    const int hi = std::min(ra.right, rb.right);
    for (int x = std::min(a.x, hi); x >= lo; --x) {
      if (column(x))
        return true;
    }
    for (int x = std::max(a.x + 1, lo); x <= hi; ++x) {
      if (column(x))
        return true;
    }
  }
  if (a.x != b.x) {
    const int lo = std::max(ra.up, rb.up);
    const int hi = std::min(ra.down, rb.down);
    for (int y = std::min(a.y, hi); y >= lo; --y) {
      if (row(y))
        return true;
    }
    for (int y = std::max(a.y + 1, lo); y <= hi; ++y) {
      if (row(y))
        return true;
    }
  }
  return haveBest;
}

namespace {

// The run of empty cells around bit i of an occupancy word: the run's bits, i's own bit
// included, within all.
inline uint64_t RunAround(uint64_t word, int i, uint64_t all) {
  const uint64_t above = word & ~((uint64_t{2} << i) - 1);
  const uint64_t below = word & ((uint64_t{1} << i) - 1);
  // One past the highest filled bit below i, 0 when there is none; the set low bit spares the
  // zero test (below has no bit 63: sides are at most 32).
  const int start = 63 - std::countl_zero((below << 1) | 1);
  // (lowest filled bit above) - 1 is every bit below it, and every bit when there is none.
  return ((above & (0 - above)) - 1) & all & ~((uint64_t{1} << start) - 1);
}

// Whether bit b is the first filled bit on either side of a run: the run's neighbours are the
// only filled cells it touches.
inline bool NextToRun(uint64_t run, uint64_t b) {
  return ((run << 1) | (run >> 1)) & b;
}

}  // namespace

inline FastBoard::Span FastBoard::SpanOf(Posi p) const {
  return {p.y, p.x, RunAround(rows_[p.y], p.x, rowBits_), RunAround(cols_[p.x], p.y, columnBits_)};
}

// IsErase's scans reduced to their yes or no, on all columns (rows) of the scan at once. A
// column x inside both row runs carries a path when the cells of column x strictly between
// the two rows are empty and then either x is b's column (one bend), or the cell on b's row
// is empty too and the first filled cell past it is not of the pair's kind (two bends; the
// kind-blocking of the middle leg) or there is none.
inline bool FastBoard::CanJoin(const Span& sa, const Span& sb, int type) const {
  const Posi a = sa.p();
  const Posi b = sb.p();
  const uint64_t bx = uint64_t{1} << b.x;
  const uint64_t by = uint64_t{1} << b.y;
  if (a.y == b.y && NextToRun(sa.row, bx))
    return true;
  if (a.x == b.x && NextToRun(sa.column, by))
    return true;
  if (sa.Enclosed() || sb.Enclosed())
    return false;
  if (a.y != b.y) {
    uint64_t open = sa.row & sb.row;
    if (open) {
      const int y0 = std::min(a.y, b.y);
      const int y1 = std::max(a.y, b.y);
      for (int y = y0 + 1; y < y1; ++y)
        open &= ~rows_[y];
      if (open & bx)
        return true;
      open &= ~rows_[b.y];
      const bool down = b.y > a.y;
      const uint64_t past = down ? ~((uint64_t{2} << b.y) - 1) : (uint64_t{1} << b.y) - 1;
      for (; open; open &= open - 1) {
        const int x = std::countr_zero(open);
        const uint64_t m = cols_[x] & past;
        if (m == 0)
          return true;
        const int r = down ? std::countr_zero(m) : 63 - std::countl_zero(m);
        if (cells_[Index(r, x)] != type)
          return true;
      }
    }
  }
  if (a.x != b.x) {
    uint64_t open = sa.column & sb.column;
    if (open) {
      const int x0 = std::min(a.x, b.x);
      const int x1 = std::max(a.x, b.x);
      for (int x = x0 + 1; x < x1; ++x)
        open &= ~cols_[x];
      if (open & by)
        return true;
      open &= ~cols_[b.x];
      const bool right = b.x > a.x;
      const uint64_t past = right ? ~((uint64_t{2} << b.x) - 1) : (uint64_t{1} << b.x) - 1;
      for (; open; open &= open - 1) {
        const int y = std::countr_zero(open);
        const uint64_t m = rows_[y] & past;
        if (m == 0)
          return true;
        const int c = right ? std::countr_zero(m) : 63 - std::countl_zero(m);
        if (cells_[Index(y, c)] != type)
          return true;
      }
    }
  }
  return false;
}

int32_t FastBoard::MaxPairs() const {
  int32_t n = 0;
  for (int k = 1; k <= GameUtil::TypeLength; ++k)
    n += lists_[k].count * (lists_[k].count - 1) / 2;
  return n;
}

inline bool FastBoard::ListKind(int kind, bool stopShared, Pair* out, int32_t& n) const {
  const KindList& list = lists_[kind];
  Span spans[kMaxPerKind];
  for (int i = 0; i < list.count; ++i)
    spans[i] = SpanOf(list.cells[i]);
  uint64_t paired = 0;  // bit i: tile i is in a pair already
  for (int i = 0; i < list.count; ++i) {
    for (int j = i + 1; j < list.count; ++j) {
      if (!CanJoin(spans[i], spans[j], kind))
        continue;
      out[n++] = {spans[i].p(), spans[j].p()};
      const uint64_t both = (uint64_t{1} << i) | (uint64_t{1} << j);
      if (stopShared && (paired & both) != 0)
        return true;
      paired |= both;
    }
  }
  return false;
}

int32_t FastBoard::Pairs(Pair* out) const {
  int32_t n = 0;
  // Kinds in increasing order, only those with a pair left.
  for (uint64_t kinds = twoKinds_ | largerKinds_; kinds != 0; kinds &= kinds - 1)
    ListKind(std::countr_zero(kinds), false, out, n);
  return n;
}

int32_t FastBoard::ListForNode(Pair* out, Pair* forced, int32_t& forcedCount) const {
  // Kinds of two tiles first: they give the forced pairs.
  int32_t nf = 0;
  uint64_t joined = 0;  // kinds of two tiles whose pair joins
  for (uint64_t kinds = twoKinds_; kinds != 0; kinds &= kinds - 1) {
    const int k = std::countr_zero(kinds);
    const KindList& list = lists_[k];
    if (CanJoin(SpanOf(list.cells[0]), SpanOf(list.cells[1]), k)) {
      forced[nf++] = {list.cells[0], list.cells[1]};
      joined |= uint64_t{1} << k;
    }
  }
  forcedCount = nf;
  // Then the larger kinds, each kind's pairs kept apart; a tile can only be in two pairs of
  // one of these, and with forced pairs that ends the listing.
  const bool stopShared = nf > 0;
  if (stopShared && (largerKinds_ >> sharedKind_ & 1)) {
    int32_t unused = 0;
    if (ListKind(sharedKind_, true, larger_.data(), unused))
      return -1;
  }
  int32_t ends[GameUtil::TypeLength + 1];
  int32_t nl = 0;
  for (uint64_t kinds = largerKinds_; kinds != 0; kinds &= kinds - 1) {
    const int k = std::countr_zero(kinds);
    if (ListKind(k, stopShared, larger_.data(), nl)) {
      sharedKind_ = k;
      return -1;
    }
    ends[k] = nl;
  }
  // The whole listing in kind order.
  int32_t n = 0;
  int32_t from = 0;
  int32_t forcedAt = 0;
  for (uint64_t kinds = joined | largerKinds_; kinds != 0; kinds &= kinds - 1) {
    const int k = std::countr_zero(kinds);
    if (joined >> k & 1) {
      out[n++] = forced[forcedAt++];
      continue;
    }
    for (; from < ends[k]; ++from)
      out[n++] = larger_[from];
  }
  return n;
}

EraseSearchResult FastBoard::PathOf(const Pair& pair) const {
  EraseSearchResult r;
  const Posi a = pair.a;
  const Posi b = pair.b;
  // A straight run needs no scan.
  const Span sa = SpanOf(a);
  if ((a.y == b.y && NextToRun(sa.row, uint64_t{1} << b.x)) ||
      (a.x == b.x && NextToRun(sa.column, uint64_t{1} << b.y))) {
    SetResult(r, a, b);
    return r;
  }
  IsErase(a, ReachOf(a.y, a.x), b, ReachOf(b.y, b.x), cells_[Index(a)], r);
  return r;
}

void FastBoard::UpdatePairKind(int kind) {
  const uint64_t bit = uint64_t{1} << kind;
  const int count = lists_[kind].count;
  twoKinds_ = count == 2 ? twoKinds_ | bit : twoKinds_ & ~bit;
  largerKinds_ = count > 2 ? largerKinds_ | bit : largerKinds_ & ~bit;
}

int32_t FastBoard::CoverSize(std::span<const Pair> cand) const {
  uint64_t seen = 0;
  for (const auto& e : cand) {
    const uint64_t o = uint64_t{1} << InteriorBit(e.a);
    if (seen & o)
      return 0;
    seen |= o;
    const uint64_t t = uint64_t{1} << InteriorBit(e.b);
    if (seen & t)
      return 0;
    seen |= t;
  }
  return static_cast<int32_t>(2 * cand.size());
}

void FastBoard::Clear(Posi p) {
  cells_[Index(p)] = GameUtil::Empty;
  rows_[p.y] &= ~(uint64_t{1} << p.x);
  cols_[p.x] &= ~(uint64_t{1} << p.y);
  filled_ &= ~(uint64_t{1} << InteriorBit(p));
}

void FastBoard::Fill(Posi p, int value) {
  cells_[Index(p)] = static_cast<int8_t>(value);
  rows_[p.y] |= uint64_t{1} << p.x;
  cols_[p.x] |= uint64_t{1} << p.y;
  filled_ |= uint64_t{1} << InteriorBit(p);
}

int FastBoard::ListIndex(const KindList& list, Posi p) {
  for (int at = 0; at < list.count; ++at) {
    if (list.cells[at] == p)
      return at;
  }
  return -1;
}

void FastBoard::EraseMain(const EraseSearchResult& e) {
  // Everything is checked before anything changes, so a refused erase leaves the mirror whole.
  const auto inside = [&](Posi p) { return p.y >= 0 && p.x >= 0 && p.y < height_ && p.x < width_; };
  if (!inside(e.origin) || !inside(e.target) || e.origin == e.target)
    throw std::logic_error(fmt::format("erase: {} and {} are not two cells of the board",
                                       e.origin.ToString(), e.target.ToString()));
  const int kind = cells_[Index(e.origin)];
  if (kind <= 0)
    throw std::logic_error(fmt::format("erase: {} holds no tile", e.origin.ToString()));
  if (cells_[Index(e.target)] != kind)
    throw std::logic_error(fmt::format("erase: {} does not hold the kind of {}",
                                       e.target.ToString(), e.origin.ToString()));
  for (Posi p : {e.origin, e.target}) {
    if (ListIndex(lists_[kind], p) < 0)
      throw std::logic_error(fmt::format("erase: {} is not in its kind's list", p.ToString()));
  }
  Erase(e);
}

void FastBoard::RemovePair(KindList& list, Posi a, Posi b) {
  const uint64_t wa = std::bit_cast<uint64_t>(a);
  const uint64_t wb = std::bit_cast<uint64_t>(b);
  int kept = 0;
  for (int i = 0; i < list.count; ++i) {
    const uint64_t w = std::bit_cast<uint64_t>(list.cells[i]);
    list.cells[kept] = list.cells[i];
    kept += w != wa && w != wb;
  }
  list.count = static_cast<uint8_t>(kept);
}

// Erased pairs are always two listed tiles of one kind in the play area (see the header).
void FastBoard::Erase(const EraseSearchResult& e) {
  const int kind = cells_[Index(e.origin)];
  Clear(e.origin);
  Clear(e.target);
  tiles_ -= 2;
  able_ -= 2;
  RemovePair(lists_[kind], e.origin, e.target);
  UpdatePairKind(kind);
  log_.push_back({static_cast<int8_t>(kind), e});
}

void FastBoard::Undo() {
  const Record& last = log_.back();
  Fill(last.result.origin, last.kind);
  Fill(last.result.target, last.kind);
  tiles_ += 2;
  able_ += 2;
  KindList& list = lists_[last.kind];
  list.cells[list.count++] = last.result.origin;
  list.cells[list.count++] = last.result.target;
  UpdatePairKind(last.kind);
  log_.pop_back();
}

void FastBoard::MoveToEnd(const Pair& pair) {
  KindList& list = lists_[cells_[Index(pair.a)]];
  RemovePair(list, pair.a, pair.b);
  list.cells[list.count++] = pair.a;
  list.cells[list.count++] = pair.b;
}

void FastBoard::WriteBack(GameUtil& g) const {
  for (const Record& r : log_)
    g.EraseMain(r.result);
  for (int k = 1; k <= GameUtil::TypeLength; ++k) {
    auto& list = g.TypeSetEntry(k);
    list.clear();
    for (int i = 0; i < lists_[k].count; ++i)
      list.push_back(lists_[k].cells[i]);
  }
}

}  // namespace pairpath::detail
