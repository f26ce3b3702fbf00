// Whether two tiles of one kind can be joined, and by which path.
#include <fmt/format.h>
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

std::optional<GameUtil::EraseSearchResult> GameUtil::IsErase(Posi a, Posi b, int32_t type) const {
  if (At(b) == Block || At(a) == Block || At(a) != At(b))
    return std::nullopt;

  bool find = false;
  const auto hA = LineCheck(a, b, type, Horizontal, find);
  if (find)
    return EraseSearchResult(a, b, {});
  const auto hB = LineCheck(b, a, type, Horizontal, find);
  if (find)
    return EraseSearchResult(a, b, {});
  const auto vA = LineCheck(a, b, type, Vertical, find);
  if (find)
    return EraseSearchResult(a, b, {});
  const auto vB = LineCheck(b, a, type, Vertical, find);
  if (find)
    return EraseSearchResult(a, b, {});

  std::optional<EraseSearchResult> best;
  int32_t bestLength = 999;

  // Leave a along its row to column x, run down or up column x, enter b along its row.
  auto column = [&](int32_t x) -> std::optional<EraseSearchResult> {
    if (!(hA[1].x <= x && x <= hA[0].x && hB[1].x <= x && x <= hB[0].x))
      return std::nullopt;
    if (a.y == b.y)
      return std::nullopt;
    const Posi s(a.y, x);
    const int d = b.y < a.y ? Vertical[1] : Vertical[0];
    bool met = false;
    const int32_t n = WallCheck(s, d, type, met);
    if (met) {
      if (s.Add(Direction[d].Multiply(n)) == b)
        return EraseSearchResult(a, b, {s});
      return std::nullopt;
    }
    if (n >= std::abs(a.y - b.y))
      return EraseSearchResult(a, b, {s, Posi(b.y, x)});
    return std::nullopt;
  };
  auto row = [&](int32_t y) -> std::optional<EraseSearchResult> {
    if (!(vA[1].y <= y && y <= vA[0].y && vB[1].y <= y && y <= vB[0].y))
      return std::nullopt;
    if (a.x == b.x)
      return std::nullopt;
    const Posi s(y, a.x);
    const int d = b.x < a.x ? Horizontal[1] : Horizontal[0];
    bool met = false;
    const int32_t n = WallCheck(s, d, type, met);
    if (met) {
      if (s.Add(Direction[d].Multiply(n)) == b)
        return EraseSearchResult(a, b, {s});
      return std::nullopt;
    }
    if (n >= std::abs(a.x - b.x))
      return EraseSearchResult(a, b, {s, Posi(y, b.x)});
    return std::nullopt;
  };
  // Returns true when the candidate is a one-bend path, which wins at once.
  auto consider = [&](std::optional<EraseSearchResult> r) {
    if (!r)
      return false;
    if (r->root.size() == 1) {
      best = r;
      return true;
    }
    const int32_t length = r->RootLength();
    if (length < bestLength) {
      best = r;
      bestLength = length;
    }
    return false;
  };

  for (int32_t x = a.x; x >= 0; --x) {
    if (consider(column(x)))
      return best;
  }
  for (int32_t x = a.x + 1; x < size_.x; ++x) {
    if (consider(column(x)))
      return best;
  }
  for (int32_t y = a.y; y >= 0; --y) {
    if (consider(row(y)))
      return best;
  }
  for (int32_t y = a.y + 1; y < size_.y; ++y) {
    if (consider(row(y)))
      return best;
  }
  return best;
}

std::vector<GameUtil::EraseSearchResult> GameUtil::Search(int32_t type) const {
  std::vector<EraseSearchResult> out;
  if (type < 0 || type >= static_cast<int32_t>(typeSet_.size()))
    return out;
  const auto& list = typeSet_[type];
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = i + 1; j < list.size(); ++j) {
      if (auto r = IsErase(list[i], list[j], type))
        out.push_back(*r);
    }
  }
  return out;
}

void GameUtil::SearchErasePosiAll(std::vector<EraseSearchResult>& out) const {
  out.clear();
  for (int32_t k = 1; k <= TypeLength && k < static_cast<int32_t>(typeSet_.size()); ++k) {
    const auto& list = typeSet_[k];
    for (size_t i = 0; i < list.size(); ++i) {
      for (size_t j = i + 1; j < list.size(); ++j) {
        if (auto r = IsErase(list[i], list[j], k))
          out.push_back(*r);
      }
    }
  }
}

std::vector<GameUtil::EraseSearchResult> GameUtil::SearchErasePosiAll() const {
  std::vector<EraseSearchResult> out;
  SearchErasePosiAll(out);
  return out;
}

}  // namespace pairpath
