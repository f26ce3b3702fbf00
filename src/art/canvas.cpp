#include "art/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace pairpath::art {

namespace {
constexpr float kPi = 3.14159265358979323846f;
float Len(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}
float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
}  // namespace

namespace {
// The pixels of the last band this thread let go, for the next band of the same picture: a band is
// larger than what the allocator keeps for reuse, so each new one would cost a page fault every
// 4 KB. Nothing is kept once the picture is painted (a megabyte per painting thread).
thread_local std::unique_ptr<float[]> spare;
thread_local size_t spareCapacity = 0;

void ReleaseSpare() {
  spare.reset();
  spareCapacity = 0;
}
constexpr int kBandRows = 64;
constexpr size_t kSpareLimit = size_t(1080) * kBandRows * 4;  // floats: a full-width band

void ToStraight(const float* src, uint8_t* dst, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, src += 4, dst += 4) {
    const float a = std::min(std::max(src[3], 0.0f), 1.0f);
    const float k = 255.0f / std::max(a, 1e-3f);  // colour is zero wherever alpha is
    for (int c = 0; c < 3; ++c)
      dst[c] = static_cast<uint8_t>(
          static_cast<int>(std::min(std::max(src[c] * k + 0.5f, 0.0f), 255.0f)));
    dst[3] = static_cast<uint8_t>(static_cast<int>(a * 255.0f + 0.5f));
  }
}

// Where every pixel is covered, premultiplied and straight are the same: one plain loop over all
// the values, which the compiler takes several at a time. Colours are clamped where they come in
// and blending keeps them in 0..1, so no value needs clamping here.
void OpaqueToBytes(const float* __restrict src, uint8_t* __restrict dst, size_t values) {
  for (size_t i = 0; i < values; ++i)
    dst[i] = static_cast<uint8_t>(static_cast<int>(src[i] * 255.0f + 0.5f));
}

Color Clamped(Color c) {
  return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
          std::clamp(c.a, 0.0f, 1.0f)};
}
}  // namespace

Canvas::Canvas(int width, int height) : Canvas(width, height, 0, height) {}

Canvas::Canvas(int width, int height, int firstRow, int rows)
    : w_(width),
      h_(height),
      top_(std::clamp(firstRow, 0, height)),
      rows_(std::clamp(rows, 0, height - top_)) {
  const size_t n = size_t(width) * rows_ * 4;
  if (spareCapacity >= n) {
    px_ = std::move(spare);
    capacity_ = std::exchange(spareCapacity, 0);
  } else {
    px_.reset(new float[n]);
    capacity_ = n;
  }
}

Canvas::~Canvas() {
  if (rows_ < h_ && capacity_ > spareCapacity && capacity_ <= kSpareLimit) {
    spare = std::move(px_);
    spareCapacity = capacity_;
  }
}

void Canvas::Unblank() const {
  if (blank_)
    std::fill_n(px_.get(), size_t(w_) * rows_ * 4, 0.0f);
  blank_ = false;
}

void Canvas::Fill(Color c) {
  VerticalGradient(c, c);
}

void Canvas::VerticalGradient(Color top, Color bottom) {
  Rows([&](float y) { return engine::Lerp(top, bottom, h_ > 1 ? (y - 0.5f) / (h_ - 1) : 0); });
}

void Canvas::Rows(const std::function<Color(float)>& rowColor) {
  blank_ = false;  // every pixel is set
  for (int y = top_; y < top_ + rows_; ++y) {
    const Color c = Clamped(rowColor(y + 0.5f));
    float* p = Row(y);
    for (int x = 0; x < w_; ++x, p += 4) {
      p[0] = c.r * c.a;
      p[1] = c.g * c.a;
      p[2] = c.b * c.a;
      p[3] = c.a;
    }
  }
}

void Canvas::Shade(const std::function<Color(Vec2)>& colour, float periodX) {
  blank_ = false;  // every pixel is set
  const int period = int(std::lround(periodX));
  const bool repeats = period > 0 && period < w_ && std::abs(periodX - period) < 1e-3f;
  for (int y = top_; y < top_ + rows_; ++y) {
    float* row = Row(y);
    float* p = row;
    const int computed = repeats ? period : w_;
    for (int x = 0; x < computed; ++x, p += 4) {
      const Color c = Clamped(colour({x + 0.5f, y + 0.5f}));
      p[0] = c.r * c.a;
      p[1] = c.g * c.a;
      p[2] = c.b * c.a;
      p[3] = c.a;
    }
    // A pattern that repeats across the row is painted once and copied, in doubling runs.
    for (int done = computed; done < w_;) {
      const int run = std::min(done, w_ - done) / period * period;
      const int n = run > 0 ? run : w_ - done;
      std::copy_n(row, size_t(n) * 4, row + size_t(done) * 4);
      done += n;
    }
  }
}

void Canvas::Blend(int x, int y, Color c, float coverage) {
  c = Clamped(c);
  const float a = c.a * coverage;
  if (a <= 0)
    return;
  float* p = Row(y) + size_t(x) * 4;
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

// A shape's distance at a block's centre bounds it over the whole block, so the painter walks
// large blocks first and looks closer only where the shape's edge may pass.
template <class Each>
void Canvas::ForBlocks(const Sdf& shape, float reach, Each each) const {
  ForBlocksIn(shape, reach, 0, top_, w_, top_ + rows_, 64, each);
}

template <class Each>
void Canvas::ForBlocksIn(const Sdf& shape, float reach, int x0, int y0, int x1, int y1, int size,
                         Each& each) const {
  for (int by = y0; by < y1; by += size)
    for (int bx = x0; bx < x1; bx += size) {
      const int ex = std::min(bx + size, x1), ey = std::min(by + size, y1);
      const float hw = (ex - bx) * 0.5f, hh = (ey - by) * 0.5f;
      const float d = shape({bx + hw, by + hh});
      const float radius = std::sqrt(hw * hw + hh * hh) + reach + 0.01f;
      if (d > radius)
        continue;
      if (d < -radius || size <= 8)
        each(bx, by, ex, ey, d < -radius);
      else
        ForBlocksIn(shape, reach, bx, by, ex, ey, size / 8, each);
    }
}

void Canvas::Draw(const Sdf& shape, Color c, float feather) {
  Unblank();
  c = Clamped(c);
  const float r = c.r * c.a, g = c.g * c.a, b = c.b * c.a;
  ForBlocks(shape, feather * 0.5f, [&](int x0, int y0, int x1, int y1, bool inside) {
    for (int y = y0; y < y1; ++y) {
      float* p = Row(y) + size_t(x0) * 4;
      for (int x = x0; x < x1; ++x, p += 4) {
        const float cov =
            inside ? 1.0f : std::clamp(0.5f - shape({x + 0.5f, y + 0.5f}) / feather, 0.0f, 1.0f);
        if (cov <= 0)
          continue;
        const float k = 1 - c.a * cov;
        p[0] = r * cov + p[0] * k;
        p[1] = g * cov + p[1] * k;
        p[2] = b * cov + p[2] * k;
        p[3] = c.a * cov + p[3] * k;
      }
    }
  });
}

void Canvas::Draw(const Sdf& shape, const std::function<Color(Vec2)>& paint, float feather) {
  Unblank();
  ForBlocks(shape, feather * 0.5f, [&](int x0, int y0, int x1, int y1, bool inside) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Vec2 p{x + 0.5f, y + 0.5f};
        const float cov = inside ? 1.0f : std::clamp(0.5f - shape(p) / feather, 0.0f, 1.0f);
        if (cov > 0)
          Blend(x, y, paint(p), cov);
      }
  });
}

void Canvas::Glow(const Sdf& shape, Color c, float blur) {
  Unblank();
  ForBlocks(shape, blur, [&](int x0, int y0, int x1, int y1, bool inside) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const float d = inside ? 0.0f : shape({x + 0.5f, y + 0.5f});
        float cov = d <= 0 ? 1 : std::max(0.0f, 1 - d / blur);
        cov = cov * cov;
        if (cov > 0)
          Blend(x, y, c, cov);
      }
  });
}

engine::PictureRef Canvas::ToPicture(std::string name, bool opaque, int border) const {
  auto pic = std::make_shared<engine::Picture>();
  pic->name = std::move(name);
  pic->width = w_;
  pic->height = h_;
  pic->rgba.resize(size_t(w_) * h_ * 4);
  WriteRows(pic->rgba, opaque);
  pic->opaque = opaque;
  for (int& b : pic->border)
    b = border;
  return pic;
}

void Canvas::WriteRows(std::vector<uint8_t>& rgba, bool opaque) const {
  WriteBand(rgba.data() + size_t(top_) * w_ * 4, opaque);
}

void Canvas::WriteBand(uint8_t* dst, bool opaque) const {
  Unblank();
  if (opaque)
    OpaqueToBytes(px_.get(), dst, size_t(w_) * rows_ * 4);
  else
    ToStraight(px_.get(), dst, size_t(w_) * rows_);
}

engine::PictureRef PaintInBands(int width, int height, std::string name, bool opaque,
                                const std::function<void(Canvas&)>& paint, int border) {
  auto pic = std::make_shared<engine::Picture>();
  pic->name = std::move(name);
  pic->width = width;
  pic->height = height;
  pic->opaque = opaque;
  for (int& b : pic->border)
    b = border;
  pic->rgba.resize(size_t(width) * height * 4);
  for (int top = 0; top < height; top += kBandRows) {
    Canvas cv(width, height, top, kBandRows);
    paint(cv);
    cv.WriteRows(pic->rgba, opaque);
  }
  ReleaseSpare();
  return pic;
}

namespace {
// Which of `full` pixels (columns or rows) each of `to` pixels holds, so that a nearest-pixel
// stretch of the `to` pixels to `shown` takes the same as a stretch of the `full` ones: each
// stretch takes, for shown pixel i, the pixel at (inc / 2 + i * inc) >> 16 in 16.16 fixed point
// with inc = (size << 16) / shown. A pixel the stretch passes over repeats its neighbour. The
// list never decreases.
std::vector<int> Picks(int full, int to, int shown) {
  std::vector<int> pick(size_t(to), -1);
  const uint32_t incFull = (uint32_t(full) << 16) / uint32_t(shown);
  const uint32_t incTo = (uint32_t(to) << 16) / uint32_t(shown);
  for (uint32_t i = 0, a = incFull / 2, b = incTo / 2; i < uint32_t(shown);
       ++i, a += incFull, b += incTo)
    pick[std::min(size_t(b >> 16), pick.size() - 1)] = std::min(int(a >> 16), full - 1);
  int last = -1;
  for (int& p : pick)
    last = p = p >= 0 ? p : last;
  const int first = *std::find_if(pick.begin(), pick.end(), [](int p) { return p >= 0; });
  for (int& p : pick)
    if (p < 0)
      p = first;
  return pick;
}
}  // namespace

engine::PictureRef PaintSampled(int width, int height, int toWidth, int toHeight, int shownWidth,
                                int shownHeight, std::string name, bool opaque,
                                const std::function<void(Canvas&)>& paint) {
  auto pic = std::make_shared<engine::Picture>();
  pic->name = std::move(name);
  pic->width = toWidth;
  pic->height = toHeight;
  pic->opaque = opaque;
  if (width <= 0 || height <= 0 || shownWidth <= 0 || shownHeight <= 0 || toWidth < shownWidth ||
      toHeight < shownHeight)
    return pic;
  pic->rgba.resize(size_t(toWidth) * toHeight * 4);
  const std::vector<int> columns = Picks(width, toWidth, shownWidth);
  const std::vector<int> rows = Picks(height, toHeight, shownHeight);
  std::vector<uint8_t> band(size_t(width) * kBandRows * 4);
  int y = 0;
  for (int top = 0; top < height && y < toHeight; top += kBandRows) {
    const int end = std::min(top + kBandRows, height);
    if (rows[y] >= end)
      continue;  // no row of this band is kept
    Canvas cv(width, height, top, kBandRows);
    paint(cv);
    cv.WriteBand(band.data(), opaque);
    for (; y < toHeight && rows[y] < end; ++y) {
      const uint8_t* src = band.data() + size_t(rows[y] - top) * width * 4;
      uint8_t* dst = pic->rgba.data() + size_t(y) * toWidth * 4;
      for (int x = 0; x < toWidth; ++x)
        std::memcpy(dst + size_t(x) * 4, src + size_t(columns[x]) * 4, 4);
    }
  }
  ReleaseSpare();
  return pic;
}

Sdf Circle(Vec2 c, float r) {
  return [=](Vec2 p) { return Len(p - c) - r; };
}

Sdf RoundedBox(Vec2 c, Vec2 half, float r) {
  return [=](Vec2 p) {
    const Vec2 q{std::abs(p.x - c.x) - half.x + r, std::abs(p.y - c.y) - half.y + r};
    const Vec2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(m) + std::min(std::max(q.x, q.y), 0.0f) - r;
  };
}

Sdf Ring(Vec2 c, float r, float t) {
  return [=](Vec2 p) { return std::abs(Len(p - c) - r) - t / 2; };
}

Sdf Polygon(Vec2 c, float r, int n, float rot) {
  // Regular polygon through the intersection of half-planes.
  return [=](Vec2 p) {
    const Vec2 d = p - c;
    float best = -1e9f;
    for (int i = 0; i < n; ++i) {
      const float a = (rot + 90) * kPi / 180 + (i + 0.5f) * 2 * kPi / n;
      const Vec2 nrm{std::cos(a), -std::sin(a)};
      best = std::max(best, Dot(d, nrm) - r * std::cos(kPi / n));
    }
    return best;
  };
}

Sdf Segment(Vec2 a, Vec2 b, float hw) {
  return [=](Vec2 p) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return Len(pa - ba * h) - hw;
  };
}

Sdf Star(Vec2 c, float outer, float inner, int points, float rot) {
  // Union of the triangles fanning from the centre, measured by the edges of the star outline.
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float a = (rot - 90) * kPi / 180 + i * kPi / points;
    const float r = i % 2 == 0 ? outer : inner;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return [v](Vec2 p) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const Vec2 e = v[j] - v[i], w = p - v[i];
      const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
      d = std::min(d, Len(w - e * h));
      if ((v[i].y > p.y) != (v[j].y > p.y) &&
          p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        inside = !inside;
    }
    return inside ? -d : d;
  };
}

Sdf ConvexPolygon(std::vector<Vec2> corners) {
  // Orient the edges so that each normal points out of the polygon.
  float area = 0;
  for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++)
    area += corners[j].x * corners[i].y - corners[i].x * corners[j].y;
  if (area < 0)
    std::reverse(corners.begin(), corners.end());
  struct Edge {
    Vec2 at, normal;
  };
  std::vector<Edge> edges;
  for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const Vec2 e = corners[i] - corners[j];
    const float len = std::max(e.Length(), 1e-6f);
    edges.push_back({corners[j], {e.y / len, -e.x / len}});
  }
  return [edges](Vec2 p) {
    float d = -1e9f;
    for (const Edge& e : edges)
      d = std::max(d, (p.x - e.at.x) * e.normal.x + (p.y - e.at.y) * e.normal.y);
    return d;
  };
}

Sdf Union(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::max(a(p), b(p)); };
}

}  // namespace pairpath::art
