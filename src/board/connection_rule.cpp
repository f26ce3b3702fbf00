// Whether two tiles of one kind can be joined, and by which path.
#include <fmt/format.h>
#include <algorithm>
#include <cstdlib>

#include "board/game_util.h"

namespace pairpath {

BendPoints::BendPoints(std::initializer_list<Posi> points) {
  for (Posi p : points)
    push_back(p);
}

bool operator==(const BendPoints& a, const BendPoints& b) {
  if (a.count_ != b.count_)
    return false;
  for (int i = 0; i < a.count_; ++i) {
    if (!(a.points_[i] == b.points_[i]))
      return false;
  }
  return true;
}

int32_t GameUtil::EraseSearchResult::RootLength() const {
  switch (root.size()) {
    case 0:
      return origin.Distance(target);
    case 1:
      return origin.Distance(root[0]) + root[0].Distance(target);
    case 2:
      return origin.Distance(root[0]) + root[0].Distance(root[1]) + root[1].Distance(target);
    default:
      return 99;
  }
}

std::string GameUtil::EraseSearchResult::ToHash() const {
  return fmt::format("{}{}{}", origin.ToString(), root.size(), target.ToString());
}

int32_t GameUtil::WallCheck(Posi origin, int d, int32_t type, bool& find) const {
  find = false;
  const Posi step = Direction[d];
  Posi p = origin.Add(step);
  int32_t count = 0;
  while (InsideBoard(p)) {
    const int32_t v = At(p);
    if (v == type) {
      find = true;
      return count + 1;
    }
    if (v != Empty)
      return count;
    ++count;
    p = p.Add(step);
  }
  return count;
}

std::array<Posi, 2> GameUtil::LineCheck(Posi origin, Posi target, int32_t type,
                                        const std::array<int, 2>& checkDire, bool& find) const {
  find = false;
  std::array<Posi, 2> reach{};
  for (int i = 0; i < 2; ++i) {
    const int d = checkDire[i];
    bool met = false;
    int32_t n = WallCheck(origin, d, type, met);
    Posi p = origin.Add(Direction[d].Multiply(n));
    if (met) {
      if (p == target) {
        find = true;
        return reach;
      }
      --n;
      p = origin.Add(Direction[d].Multiply(n));
    }
    if (n <= 0)
      p = origin;
    reach[i] = p;
  }
  return reach;
}

namespace {

// Empty cells passed when walking from each cell in each direction (the cell itself not
// counted), for the whole board at once. A pair's reaches, the straight runs and every middle
// leg of the rule are read from it in O(1) instead of walking cell by cell.
class RunTable {
 public:
  explicit RunTable(const GameUtil& g) : h_(g.Size().y), w_(g.Size().x) {
    const size_t n = static_cast<size_t>(h_) * static_cast<size_t>(w_);
    int32_t* base = inline_.data();
    if (n * 4 > inline_.size()) {
      heap_.resize(n * 4);
      base = heap_.data();
    }
    for (int d = 0; d < 4; ++d)
      run_[d] = base + n * static_cast<size_t>(d);
    Build(g.Cells().data());
  }

  // Empty cells from cell index i in direction d (the indices of GameUtil::Direction).
  int32_t Run(int d, int32_t i) const { return run_[d][i]; }

 private:
  void Build(const int32_t* cells) {
    const int32_t w = w_;
    int32_t* down = run_[0];
    int32_t* right = run_[1];
    int32_t* up = run_[2];
    int32_t* left = run_[3];
    for (int32_t y = 0; y < h_; ++y) {
      const int32_t row = y * w;
      left[row] = 0;
      for (int32_t i = row + 1; i < row + w; ++i)
        left[i] = cells[i - 1] == GameUtil::Empty ? left[i - 1] + 1 : 0;
      right[row + w - 1] = 0;
      for (int32_t i = row + w - 2; i >= row; --i)
        right[i] = cells[i + 1] == GameUtil::Empty ? right[i + 1] + 1 : 0;
    }
    const int32_t n = h_ * w;
    for (int32_t i = 0; i < w; ++i)
      up[i] = 0;
    for (int32_t i = w; i < n; ++i)
      up[i] = cells[i - w] == GameUtil::Empty ? up[i - w] + 1 : 0;
    for (int32_t i = n - w; i < n; ++i)
      down[i] = 0;
    for (int32_t i = n - w - 1; i >= 0; --i)
      down[i] = cells[i + w] == GameUtil::Empty ? down[i + w] + 1 : 0;
  }

  // Room for boards up to 16x16 without touching the heap.
  std::array<int32_t, 4 * 256> inline_;
  std::vector<int32_t> heap_;
  std::array<int32_t*, 4> run_{};
  int32_t h_;
  int32_t w_;
};

// The connection rule for one pair, read from the run table. It gives exactly what the plain
// cell-by-cell walks give: straight run, else the one-bend path the column scan meets (bend
// (a.y, b.x)), else the one the row scan meets (bend (b.y, a.x)), else the first shortest
// two-bend candidate in scan order. A middle leg whose walk ends on a tile of `type` other than
// b is dropped, as is any candidate outside both ends' reaches.
bool Connect(const int32_t* cells, const RunTable& t, int32_t h, int32_t w, Posi a, Posi b,
             int32_t type, GameUtil::EraseSearchResult& out) {
  const int32_t ia = a.y * w + a.x;
  const int32_t ib = b.y * w + b.x;
  const int32_t va = cells[ia];
  if (va == GameUtil::Block || va != cells[ib])
    return false;
  // The walks meet b as a tile of the kind only when the ends hold `type`.
  const bool endsAreKind = va == type;
  const int32_t dy = b.y - a.y;
  const int32_t dx = b.x - a.x;
  const int32_t ady = dy < 0 ? -dy : dy;
  const int32_t adx = dx < 0 ? -dx : dx;
  const int vDir = dy < 0 ? 2 : 0;  // toward b's row
  const int hDir = dx < 0 ? 3 : 1;  // toward b's column

  if (endsAreKind) {
    if ((dy == 0 && dx != 0 && t.Run(hDir, ia) == adx - 1) ||
        (dx == 0 && dy != 0 && t.Run(vDir, ia) == ady - 1)) {
      out = GameUtil::EraseSearchResult(a, b, {});
      return true;
    }
  }

  // Columns inside both horizontal reaches, rows inside both vertical ones.
  const int32_t colLo = std::max(a.x - t.Run(3, ia), b.x - t.Run(3, ib));
  const int32_t colHi = std::min(a.x + t.Run(1, ia), b.x + t.Run(1, ib));
  const int32_t rowLo = std::max(a.y - t.Run(2, ia), b.y - t.Run(2, ib));
  const int32_t rowHi = std::min(a.y + t.Run(0, ia), b.y + t.Run(0, ib));
  const bool columns = dy != 0 && colLo <= colHi;
  const bool rows = dx != 0 && rowLo <= rowHi;
  if (!columns && !rows)
    return false;

  // One bend: only the column at b.x can meet b along its middle leg, and only the row at b.y.
  if (endsAreKind) {
    if (columns && colLo <= b.x && b.x <= colHi && t.Run(vDir, a.y * w + b.x) == ady - 1) {
      out = GameUtil::EraseSearchResult(a, b, {Posi(a.y, b.x)});
      return true;
    }
    if (rows && rowLo <= b.y && b.y <= rowHi && t.Run(hDir, b.y * w + a.x) == adx - 1) {
      out = GameUtil::EraseSearchResult(a, b, {Posi(b.y, a.x)});
      return true;
    }
  }

  // Two bends: no candidate is shorter than adx + ady, so stop once one that long is held.
  const int32_t shortest = adx + ady;
  int32_t bestLength = 999;
  Posi bend1, bend2;
  const int32_t vStep = dy < 0 ? -1 : 1;
  const int32_t hStep = dx < 0 ? -1 : 1;

  auto column = [&](int32_t x) {
    const int32_t length = std::abs(a.x - x) + ady + std::abs(x - b.x);
    if (length >= bestLength)
      return;
    const int32_t n = t.Run(vDir, a.y * w + x);
    if (n < ady)
      return;
    // The walk goes on past b's row; ending on a tile of the kind drops the candidate.
    const int32_t qy = a.y + vStep * (n + 1);
    if (qy >= 0 && qy < h && cells[qy * w + x] == type)
      return;
    bestLength = length;
    bend1 = Posi(a.y, x);
    bend2 = Posi(b.y, x);
  };
  auto row = [&](int32_t y) {
    const int32_t length = std::abs(a.y - y) + adx + std::abs(y - b.y);
    if (length >= bestLength)
      return;
    const int32_t n = t.Run(hDir, y * w + a.x);
    if (n < adx)
      return;
    const int32_t qx = a.x + hStep * (n + 1);
    if (qx >= 0 && qx < w && cells[y * w + qx] == type)
      return;
    bestLength = length;
    bend1 = Posi(y, a.x);
    bend2 = Posi(y, b.x);
  };

  if (columns) {
    for (int32_t x = std::min(a.x, colHi); x >= colLo && bestLength > shortest; --x)
      column(x);
    for (int32_t x = std::max(a.x + 1, colLo); x <= colHi && bestLength > shortest; ++x)
      column(x);
  }
  if (rows) {
    for (int32_t y = std::min(a.y, rowHi); y >= rowLo && bestLength > shortest; --y)
      row(y);
    for (int32_t y = std::max(a.y + 1, rowLo); y <= rowHi && bestLength > shortest; ++y)
      row(y);
  }
  if (bestLength == 999)
    return false;
  out = GameUtil::EraseSearchResult(a, b, {bend1, bend2});
  return true;
}

void SearchKind(const GameUtil& g, const RunTable& t, int32_t type,
                std::vector<GameUtil::EraseSearchResult>& out) {
  const auto& list = g.typeSet()[type];
  const int32_t* cells = g.Cells().data();
  const Posi size = g.Size();
  GameUtil::EraseSearchResult r;
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = i + 1; j < list.size(); ++j) {
      if (Connect(cells, t, size.y, size.x, list[i], list[j], type, r))
        out.push_back(r);
    }
  }
}

}  // namespace

std::optional<GameUtil::EraseSearchResult> GameUtil::IsErase(Posi a, Posi b, int32_t type) const {
  if (!InsideBoard(a) || !InsideBoard(b) || type < 1 || type > TypeLength)
    return std::nullopt;
  const RunTable table(*this);
  EraseSearchResult r;
  if (!Connect(cells_.data(), table, size_.y, size_.x, a, b, type, r))
    return std::nullopt;
  return r;
}

std::vector<GameUtil::EraseSearchResult> GameUtil::Search(int32_t type) const {
  std::vector<EraseSearchResult> out;
  if (type < 1 || type > TypeLength || typeSet_.empty())
    return out;
  const RunTable table(*this);
  SearchKind(*this, table, type, out);
  return out;
}

void GameUtil::SearchErasePosiAll(std::vector<EraseSearchResult>& out) const {
  out.clear();
  if (typeSet_.empty())
    return;
  const RunTable table(*this);
  for (int32_t k = 1; k <= TypeLength; ++k) {
    if (typeSet_[k].size() >= 2)
      SearchKind(*this, table, k, out);
  }
}

std::vector<GameUtil::EraseSearchResult> GameUtil::SearchErasePosiAll() const {
  std::vector<EraseSearchResult> out;
  SearchErasePosiAll(out);
  return out;
}

}  // namespace pairpath
