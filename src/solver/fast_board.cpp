#include "fast_board.h"

#include <fmt/format.h>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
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

struct FastBoard::Storage {
  std::vector<int8_t> cells;
  std::vector<int8_t> builtCells;
  std::vector<Runs> runs;
  std::vector<RunChange> runChanges;
  std::vector<Record> log;
  std::vector<Pair> larger;
};

FastBoard::Storage& FastBoard::Spare() {
  thread_local Storage spare;
  return spare;
}

FastBoard::FastBoard(const GameUtil& g, Checked) : height_(g.Size().y), width_(g.Size().x) {
  // A mirror built while another lives (a search inside a search) finds nothing spare and
  // allocates its own.
  Storage& spare = Spare();
  cells_.swap(spare.cells);
  builtCells_.swap(spare.builtCells);
  runs_.swap(spare.runs);
  runChanges_.swap(spare.runChanges);
  log_.swap(spare.log);
  larger_.swap(spare.larger);
  log_.clear();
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
      if (y > 0 && x > 0 && y < height_ - 1 && x < width_ - 1) {
        filled_ |= uint64_t{1} << InteriorBit(Posi(y, x));
        ++able_;
        blocks_ = blocks_ || v == GameUtil::Block;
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
  runs_.assign(static_cast<size_t>(RunSlot(height_, width_)) + 1, Runs{});
  // A clear per listed tile at most before its fill.
  runChanges_.resize(used);
  runChangeTop_ = runChanges_.data();
  for (int y = -1; y <= height_; ++y)
    runRows_[y + 1] = runs_.data() + RunSlot(y, 0);
  for (int y = 1; y < height_ - 1; ++y) {
    for (int x = 1; x < width_ - 1; ++x) {
      if (cells_[Index(y, x)] != GameUtil::Empty)
        runs_[RunSlot(y, x)] = {RunAround(rows_[y], x, rowBits_),
                                RunAround(cols_[x], y, columnBits_)};
    }
  }
  builtCells_.assign(cells_.begin(), cells_.end());
  log_.reserve(64);
  larger_.resize(static_cast<size_t>(MaxPairs()) + 1);
}

FastBoard::~FastBoard() {
  // The larger of this mirror's storage and what the thread keeps stays for the next mirror.
  Storage& spare = Spare();
  const auto keep = [](auto& mine, auto& kept) {
    if (mine.capacity() > kept.capacity())
      mine.swap(kept);
  };
  keep(cells_, spare.cells);
  keep(builtCells_, spare.builtCells);
  keep(runs_, spare.runs);
  keep(runChanges_, spare.runChanges);
  keep(log_, spare.log);
  keep(larger_, spare.larger);
}

namespace {

// Whether bit b is the first filled bit on either side of a run: the run's neighbours are the
// only filled cells it touches.
inline bool NextToRun(uint64_t run, uint64_t b) {
  return ((run << 1) | (run >> 1)) & b;
}

// The lines of `open` (columns or rows) whose cells strictly between lines from and to of the
// other axis are all empty; words are the other axis's occupancy words.
inline uint64_t OpenBetween(uint64_t open, const std::array<uint64_t, FastBoard::kMaxSide>& words,
                            int from, int to) {
  for (int i = std::min(from, to) + 1; i < std::max(from, to); ++i)
    open &= ~words[i];
  return open;
}

}  // namespace

inline FastBoard::Span FastBoard::SpanOf(Posi p) const {
  // A walled-in tile needs no test of its own: its single-bit runs meet nothing. A shortcut
  // for it cost more on every tile than it saved on the few.
  const Runs& r = runRows_[p.y + 1][p.x];
  return {p.y, p.x, r.row, r.column};
}

// The connection rule reduced to its yes or no, on all columns (rows) of its scan at once. A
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
  if (a.y != b.y) {
    uint64_t open = sa.row & sb.row;
    if (open) {
      open = OpenBetween(open, rows_, a.y, b.y);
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
      open = OpenBetween(open, cols_, a.x, b.x);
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

inline bool FastBoard::ListKind(int kind, bool stopUnmatched, Pair* out, int32_t& n) const {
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
      if (stopUnmatched && (paired & both) != 0)
        return true;
      paired |= both;
    }
    // Later pairs hold only later tiles: one left out now stays out.
    if (stopUnmatched && !(paired >> i & 1))
      return true;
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

int32_t FastBoard::ListForNode(Pair* out, Pair* forced, int32_t& forcedCount,
                               const TwoKindMemo& before, TwoKindMemo& after,
                               uint64_t changedLines) const {
  // Kinds of two tiles first: they give the forced pairs.
  int32_t nf = 0;
  uint64_t joined = 0;  // kinds of two tiles whose pair joins
  uint64_t failed = 0;  // and those whose pair does not
  const uint64_t known = before.kinds;
  for (uint64_t kinds = twoKinds_; kinds != 0; kinds &= kinds - 1) {
    const int k = std::countr_zero(kinds);
    const uint64_t bit = uint64_t{1} << k;
    if ((known & bit) && !(before.lines[k] & changedLines)) {
      after.lines[k] = before.lines[k];
      failed |= bit;
      continue;
    }
    const KindList& list = lists_[k];
    const Span a = SpanOf(list.cells[0]);
    const Span b = SpanOf(list.cells[1]);
    if (CanJoin(a, b, k)) {
      forced[nf++] = {list.cells[0], list.cells[1]};
      joined |= bit;
    } else {
      // The runs' own lines, and the lines across both runs that carry a middle leg.
      after.lines[k] = Lines((uint64_t{1} << a.y) | (uint64_t{1} << b.y) | (a.column & b.column),
                             (uint64_t{1} << a.x) | (uint64_t{1} << b.x) | (a.row & b.row));
      failed |= bit;
    }
  }
  after.kinds = failed;
  forcedCount = nf;
  if (nf > 0 && (failed != 0 || blocks_))
    return -1;
  if (nf == 0) {
    // Then the listing is the larger kinds' pairs, in kind order.
    int32_t n = 0;
    for (uint64_t kinds = largerKinds_; kinds != 0; kinds &= kinds - 1)
      ListKind(std::countr_zero(kinds), false, out, n);
    return n;
  }
  // Otherwise the larger kinds, each kind's pairs kept apart; only in one of these can a tile
  // be in two pairs or in none, and with forced pairs that ends the listing.
  if (largerKinds_ >> unmatchedKind_ & 1) {
    int32_t unused = 0;
    if (ListKind(unmatchedKind_, true, larger_.data(), unused))
      return -1;
  }
  int32_t ends[GameUtil::TypeLength + 1];
  int32_t nl = 0;
  for (uint64_t kinds = largerKinds_; kinds != 0; kinds &= kinds - 1) {
    const int k = std::countr_zero(kinds);
    if (ListKind(k, true, larger_.data(), nl)) {
      unmatchedKind_ = k;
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

// Among the two-bend middle legs in `legs` (bits are columns for legs down a column, rows for
// legs along a row), the one the connection rule's scan settles on: it walks from the origin's
// line down to the lowest, then from just past it up to the highest, keeping the first of the
// shortest. Below the origin's line the length only shrinks towards it, above only grows away,
// so the candidates are the nearest valid leg on each side. from and to are the origin's and
// the target's lines across the legs; valid(i) tells whether leg i is not kind-blocked.
template <typename Valid>
inline int ChooseLeg(uint64_t legs, int from, int to, Valid valid, int& length) {
  const uint64_t upTo = (uint64_t{2} << from) - 1;
  int below = -1;
  for (uint64_t m = legs & upTo; m != 0;) {
    const int i = 63 - std::countl_zero(m);
    if (valid(i)) {
      below = i;
      break;
    }
    m &= ~(uint64_t{1} << i);
  }
  int above = -1;
  for (uint64_t m = legs & ~upTo; m != 0; m &= m - 1) {
    if (valid(std::countr_zero(m))) {
      above = std::countr_zero(m);
      break;
    }
  }
  const auto lengthOf = [&](int i) { return std::abs(from - i) + std::abs(i - to); };
  if (below >= 0 && (above < 0 || lengthOf(below) <= lengthOf(above))) {
    length = lengthOf(below);
    return below;
  }
  length = above >= 0 ? lengthOf(above) : 0;
  return above;
}

EraseSearchResult FastBoard::PathOf(const Pair& pair) const {
  Occupancy now;
  CopyOccupancy(now);
  return PathOn(pair, now);
}

void FastBoard::CopyOccupancy(Occupancy& out) const {
  std::copy_n(rows_.begin(), height_, out.rows.begin());
  std::copy_n(cols_.begin(), width_, out.columns.begin());
}

// The path the connection rule's column and row scans find, from the masks CanJoin works with:
// a one-bend path wins at once (down a column first), then the shortest two-bend path, the
// column scan's on a tie.
// The runs come from the occupancy words, and the kinds are those the mirror was built with:
// the cells the path reads are filled on that position.
EraseSearchResult FastBoard::PathOn(const Pair& pair, const Occupancy& at) const {
  const auto& rowWords = at.rows;
  const auto& columnWords = at.columns;
  const int8_t* const kinds = builtCells_.data();
  EraseSearchResult r;
  const Posi a = pair.a;
  const Posi b = pair.b;
  const int type = kinds[Index(a)];
  const auto spanOf = [&](Posi p) {
    return Span{p.y, p.x, RunAround(rowWords[p.y], p.x, rowBits_),
                RunAround(columnWords[p.x], p.y, columnBits_)};
  };
  const Span sa = spanOf(a);
  const Span sb = spanOf(b);
  const uint64_t bx = uint64_t{1} << b.x;
  const uint64_t by = uint64_t{1} << b.y;
  if ((a.y == b.y && NextToRun(sa.row, bx)) || (a.x == b.x && NextToRun(sa.column, by))) {
    SetResult(r, a, b);
    return r;
  }
  // Legs down a column (along a row) through cells that are all empty.
  const uint64_t columns = a.y != b.y ? OpenBetween(sa.row & sb.row, rowWords, a.y, b.y) : 0;
  if (columns & bx) {
    SetResult(r, a, b, Posi(a.y, b.x));
    return r;
  }
  const uint64_t rows = a.x != b.x ? OpenBetween(sa.column & sb.column, columnWords, a.x, b.x) : 0;
  if (rows & by) {
    SetResult(r, a, b, Posi(b.y, a.x));
    return r;
  }
  // A leg is kind-blocked when the first filled cell past the target's line is of the kind.
  const bool down = b.y > a.y;
  const uint64_t pastRow = down ? ~((uint64_t{2} << b.y) - 1) : (uint64_t{1} << b.y) - 1;
  const auto columnValid = [&](int x) {
    const uint64_t m = columnWords[x] & pastRow;
    return m == 0 || kinds[Index(down ? std::countr_zero(m) : 63 - std::countl_zero(m), x)] != type;
  };
  const bool right = b.x > a.x;
  const uint64_t pastColumn = right ? ~((uint64_t{2} << b.x) - 1) : (uint64_t{1} << b.x) - 1;
  const auto rowValid = [&](int y) {
    const uint64_t m = rowWords[y] & pastColumn;
    return m == 0 ||
           kinds[Index(y, right ? std::countr_zero(m) : 63 - std::countl_zero(m))] != type;
  };
  // The target's own line holds the target: no two-bend leg.
  int columnLength = 0;
  const uint64_t columnLegs = columns & ~rowWords[b.y];
  const int x = columnLegs ? ChooseLeg(columnLegs, a.x, b.x, columnValid, columnLength) : -1;
  int rowLength = 0;
  const uint64_t rowLegs = rows & ~columnWords[b.x];
  const int y = rowLegs ? ChooseLeg(rowLegs, a.y, b.y, rowValid, rowLength) : -1;
  // The legs' own lengths: the middle leg spans the rows (columns) between the two tiles.
  if (y >= 0 && (x < 0 || rowLength + std::abs(a.x - b.x) < columnLength + std::abs(a.y - b.y)))
    SetResult(r, a, b, Posi(y, a.x), Posi(y, b.x));
  else if (x >= 0)
    SetResult(r, a, b, Posi(a.y, x), Posi(b.y, x));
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

namespace {

// The lowest and highest set bits of a run, which is never empty (it holds its tile's bit)
// and lies below bit 63 (sides are at most 32): the added bits spare the scans their zero
// tests.
// Unsigned on the way to a full word, so that the compiler needs no sign extension; 63 ^ is
// 63 - for counts of 0..63, and the bit scan's own result.
inline ptrdiff_t LowestBit(uint64_t run) {
  return static_cast<unsigned>(std::countr_zero(run | uint64_t{1} << 63));
}
inline ptrdiff_t HighestBit(uint64_t run) {
  return static_cast<unsigned>(63 ^ std::countl_zero(run | 1));
}

}  // namespace

// The emptied cell joins the runs on both sides of it, which the nearest filled cells in its
// row and column now reach. Those runs are the cell's own, which are up to date while it is
// filled: they end next to the nearest filled cells (or at the grid's side), and joined to the
// neighbours' runs they make the new ones. The cell's own runs stay as they were, right again
// when an undo fills it: nothing changes them while it is empty. The four words it widens go
// on runChanges_ for its Fill.
inline void FastBoard::Clear(Posi p) {
  // Offsets as full words: the slot arithmetic needs no widening.
  const ptrdiff_t y = p.y;
  const ptrdiff_t x = p.x;
  const ptrdiff_t width = width_;
  const ptrdiff_t at = y * width + x;
  // InteriorBit(p) from the cell's index, without a second multiplication.
  const uint64_t keyBit = uint64_t{1} << (at - 2 * y - width + 1);
  const uint64_t xBit = uint64_t{1} << x;
  const uint64_t yBit = uint64_t{1} << y;
  filled_ &= ~keyBit;
  rows_[y] &= ~xBit;
  cols_[x] &= ~yBit;
  Runs* const rowSlots = runRows_[y + 1];
  const Runs own = rowSlots[x];
  const auto inColumn = [&](ptrdiff_t row) { return &runRows_[row + 1][x].column; };
  RunChange& change = *runChangeTop_++;
  change.at = at;
  change.keyBit = keyBit;
  change.xBit = xBit;
  change.yBit = yBit;
  change.left = &rowSlots[LowestBit(own.row) - 1].row;
  change.right = &rowSlots[HighestBit(own.row) + 1].row;
  change.up = inColumn(LowestBit(own.column) - 1);
  change.down = inColumn(HighestBit(own.column) + 1);
  *change.left |= own.row;
  *change.right |= own.row;
  *change.up |= own.column;
  *change.down |= own.column;
  // Last: a byte store may alias any member, which the compiler would read again after it.
  cells_[at] = GameUtil::Empty;
}

// Clear taken back: the nearest filled cells' runs end at the cell again. Fills come in the
// reverse order of the clears (an undo takes back the latest erase, tile by tile backwards),
// so the latest change on the stack is this cell's clear.
inline void FastBoard::Fill(Posi p, int value) {
  const RunChange& change = *--runChangeTop_;
  const uint64_t xBit = change.xBit;
  const uint64_t yBit = change.yBit;
  filled_ |= change.keyBit;
  rows_[p.y] |= xBit;
  cols_[p.x] |= yBit;
  *change.left &= xBit - 1;
  *change.right &= 0 - (xBit << 1);
  *change.up &= yBit - 1;
  *change.down &= 0 - (yBit << 1);
  cells_[change.at] = static_cast<int8_t>(value);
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
  Erase(Pair{e.origin, e.target});
}

namespace {

// Moves the tiles of a list but a and b, both in it, up to its first count - 2 places, in
// their order. Each entry is tested as one word, with two compares and no branch; the last
// needs no test: either the two are behind it and it is kept, or it is one of them and lands
// past the kept ones.
[[gnu::always_inline]] inline void KeepOthers(Posi* cells, int count, Posi a, Posi b) {
  static_assert(sizeof(Posi) == sizeof(uint64_t));
  const auto word = [](Posi p) {
    uint64_t w = 0;
    std::memcpy(&w, &p, sizeof w);
    return w;
  };
  const uint64_t wa = word(a);
  const uint64_t wb = word(b);
  int kept = 0;
  for (int i = 0; i < count - 1; ++i) {
    const Posi p = cells[i];
    cells[kept] = p;
    kept += (word(p) != wa) & (word(p) != wb);
  }
  cells[kept] = cells[count - 1];
}

}  // namespace

// The boards the game makes have kinds of two and four tiles: a kind of two loses both, and
// four gets a loop of fixed length, unrolled.
inline void FastBoard::RemovePair(KindList& list, Posi a, Posi b) {
  const int count = list.count;
  if (count == 4)
    KeepOthers(list.cells, 4, a, b);
  else if (count != 2)
    KeepOthers(list.cells, count, a, b);
  list.count = static_cast<uint8_t>(count - 2);
}

// Erased pairs are always two listed tiles of one kind in the play area (see the header).
void FastBoard::Erase(const Pair& pair) {
  const int kind = cells_[Index(pair.a)];
  Clear(pair.a);
  Clear(pair.b);
  tiles_ -= 2;
  able_ -= 2;
  RemovePair(lists_[kind], pair.a, pair.b);
  UpdatePairKind(kind);
  log_.push_back({static_cast<int8_t>(kind), pair});
}

void FastBoard::Undo() {
  const Record& last = log_.back();
  // In the reverse order of the erase: each fill finds the runs as its clear left them.
  Fill(last.pair.b, last.kind);
  Fill(last.pair.a, last.kind);
  tiles_ += 2;
  able_ += 2;
  KindList& list = lists_[last.kind];
  list.cells[list.count++] = last.pair.a;
  list.cells[list.count++] = last.pair.b;
  UpdatePairKind(last.kind);
  log_.pop_back();
}

void FastBoard::MoveToEnd(const Pair& pair) {
  KindList& list = lists_[cells_[Index(pair.a)]];
  const int count = list.count;
  // As in RemovePair; the list keeps its length.
  if (count == 4)
    KeepOthers(list.cells, 4, pair.a, pair.b);
  else if (count != 2)
    KeepOthers(list.cells, count, pair.a, pair.b);
  list.cells[count - 2] = pair.a;
  list.cells[count - 1] = pair.b;
}

void FastBoard::WriteBack(GameUtil& g, std::span<const EraseSearchResult> paths) const {
  if (paths.size() != log_.size())
    throw std::logic_error("fast board: write-back needs one path for each erase in force");
  for (size_t i = 0; i < log_.size(); ++i) {
    if (paths[i].origin != log_[i].pair.a || paths[i].target != log_[i].pair.b)
      throw std::logic_error("fast board: a write-back path is not its erase's");
    g.EraseMain(paths[i]);
  }
  for (int k = 1; k <= GameUtil::TypeLength; ++k) {
    auto& list = g.TypeSetEntry(k);
    list.clear();
    for (int i = 0; i < lists_[k].count; ++i)
      list.push_back(lists_[k].cells[i]);
  }
}

}  // namespace pairpath::detail
