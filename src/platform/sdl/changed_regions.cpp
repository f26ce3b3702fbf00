#include "platform/changed_regions.h"

#include <algorithm>
#include <limits>

namespace pairpath::platform {

PixelRect PixelRect::Cut(const PixelRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::Join(const PixelRect& o) const {
  if (Empty())
    return o;
  if (o.Empty())
    return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

namespace {

// Keeps a pixel's stack of layers unchanged wherever no unmatched layer lies: matched layers keep
// their order, so any order-keeping matching of equal looks will do. The longest one is taken
// where the lists differ in a short stretch; a long one is left unmatched (drawn whole).
void MatchLayers(const std::vector<Layer>& a, const std::vector<Layer>& b,
                 std::vector<char>& matchedA, std::vector<char>& matchedB) {
  matchedA.assign(a.size(), 0);
  matchedB.assign(b.size(), 0);
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head].look == b[head].look) {
    matchedA[head] = matchedB[head] = 1;
    ++head;
  }
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail].look == b[b.size() - 1 - tail].look) {
    matchedA[a.size() - 1 - tail] = matchedB[b.size() - 1 - tail] = 1;
    ++tail;
  }
  const size_t n = a.size() - head - tail, m = b.size() - head - tail;
  constexpr size_t kMaxTable = 1 << 16;
  if (n == 0 || m == 0 || (n + 1) * (m + 1) > kMaxTable)
    return;
  // Longest common subsequence of the middle stretches, read back from the end.
  std::vector<uint16_t> len((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> uint16_t& { return len[i * (m + 1) + j]; };
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      at(i, j) = a[head + i].look == b[head + j].look ? at(i + 1, j + 1) + 1
                                                      : std::max(at(i + 1, j), at(i, j + 1));
  for (size_t i = 0, j = 0; i < n && j < m;) {
    if (a[head + i].look == b[head + j].look) {
      matchedA[head + i] = matchedB[head + j] = 1;
      ++i, ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
}

// Adds r, joining every rectangle it overlaps (and what the joined one then overlaps).
void AddJoined(std::vector<PixelRect>& rects, PixelRect r) {
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < rects.size(); ++i)
      if (rects[i].Intersects(r)) {
        r = r.Join(rects[i]);
        rects[i] = rects.back();
        rects.pop_back();
        grew = true;
        break;
      }
  }
  rects.push_back(r);
}

}  // namespace

bool ChangedRegions(const std::vector<Layer>& before, const std::vector<Layer>& after,
                    const PixelRect& area, std::vector<PixelRect>& out) {
  out.clear();
  std::vector<char> keptBefore, keptAfter;
  MatchLayers(before, after, keptBefore, keptAfter);
  for (size_t i = 0; i < before.size(); ++i)
    if (!keptBefore[i] && before[i].bounds.Intersects(area))
      AddJoined(out, before[i].bounds.Cut(area));
  for (size_t i = 0; i < after.size(); ++i)
    if (!keptAfter[i] && after[i].bounds.Intersects(area))
      AddJoined(out, after[i].bounds.Cut(area));

  constexpr size_t kMaxRects = 12;
  const int64_t wholeArea = area.Area();
  for (bool changed = true; changed;) {
    changed = false;
    // A layer that is not cut-safe goes whole into any region it reaches into.
    for (const Layer& l : after) {
      if (l.cutSafe)
        continue;
      const PixelRect b = l.bounds.Cut(area);
      for (const PixelRect& r : out)
        if (r.Intersects(b) && !r.Contains(b)) {
          AddJoined(out, b);
          changed = true;
          break;
        }
    }
    // Many small regions cost more in per-region work than the pixels between them: the pair
    // whose join adds the least is joined.
    while (out.size() > kMaxRects) {
      size_t bi = 0, bj = 1;
      int64_t best = std::numeric_limits<int64_t>::max();
      for (size_t i = 0; i < out.size(); ++i)
        for (size_t j = i + 1; j < out.size(); ++j) {
          const int64_t extra = out[i].Join(out[j]).Area() - out[i].Area() - out[j].Area();
          if (extra < best)
            best = extra, bi = i, bj = j;
        }
      const PixelRect joined = out[bi].Join(out[bj]);
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(bi));
      AddJoined(out, joined);
      changed = true;
    }
  }
  int64_t total = 0;
  for (const PixelRect& r : out)
    total += r.Area();
  return total * 10 <= wholeArea * 6;
}

}  // namespace pairpath::platform
