#include "art/canvas.h"

#include <algorithm>
#include <cmath>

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

Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(size_t(width) * height * 4, 0) {}

void Canvas::Fill(Color c) {
  VerticalGradient(c, c);
}

void Canvas::VerticalGradient(Color top, Color bottom) {
  Rows([&](float y) { return engine::Lerp(top, bottom, h_ > 1 ? (y - 0.5f) / (h_ - 1) : 0); });
}

void Canvas::Rows(const std::function<Color(float)>& rowColor) {
  for (int y = 0; y < h_; ++y) {
    const Color c = rowColor(y + 0.5f);
    float* p = &px_[size_t(y) * w_ * 4];
    for (int x = 0; x < w_; ++x, p += 4) {
      p[0] = c.r * c.a;
      p[1] = c.g * c.a;
      p[2] = c.b * c.a;
      p[3] = c.a;
    }
  }
}

void Canvas::Shade(const std::function<Color(Vec2)>& colour) {
  for (int y = 0; y < h_; ++y) {
    float* p = &px_[size_t(y) * w_ * 4];
    for (int x = 0; x < w_; ++x, p += 4) {
      const Color c = colour({x + 0.5f, y + 0.5f});
      p[0] = c.r * c.a;
      p[1] = c.g * c.a;
      p[2] = c.b * c.a;
      p[3] = c.a;
    }
  }
}

void Canvas::Overlay(const std::function<Color(Vec2)>& colour) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      Blend(x, y, colour({x + 0.5f, y + 0.5f}), 1);
}

void Canvas::Blend(int x, int y, Color c, float coverage) {
  const float a = c.a * coverage;
  if (a <= 0)
    return;
  float* p = &px_[(size_t(y) * w_ + x) * 4];
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

// A shape's distance at a block's centre bounds it over the whole block, so most of a large
// picture is passed over with one call a block instead of one a pixel.
template <class Each>
void Canvas::ForBlocks(const Sdf& shape, float reach, Each each) const {
  constexpr int kBlock = 8;
  for (int by = 0; by < h_; by += kBlock)
    for (int bx = 0; bx < w_; bx += kBlock) {
      const int x1 = std::min(bx + kBlock, w_), y1 = std::min(by + kBlock, h_);
      const float hw = (x1 - bx) * 0.5f, hh = (y1 - by) * 0.5f;
      const float d = shape({bx + hw, by + hh});
      const float radius = std::sqrt(hw * hw + hh * hh) + reach + 0.01f;
      if (d > radius)
        continue;
      each(bx, by, x1, y1, d < -radius);
    }
}

void Canvas::Draw(const Sdf& shape, const std::function<Color(Vec2)>& paint, float feather) {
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
  for (size_t i = 0; i < size_t(w_) * h_; ++i) {
    const float a = px_[i * 4 + 3];
    for (int k = 0; k < 3; ++k) {
      const float v = a > 0 ? px_[i * 4 + k] / a : 0;
      pic->rgba[i * 4 + k] = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
    }
    pic->rgba[i * 4 + 3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f);
  }
  pic->opaque = opaque;
  for (int& b : pic->border)
    b = border;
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
