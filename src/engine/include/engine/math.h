/*
 * Value types for 2-D layout and colour, with the arithmetic the engine needs on them. Defaults
 * are neutral: a default Color is opaque white and a default Affine is the identity, so
 * multiplying by either changes nothing. Results are not clamped unless the caller uses Clamp01.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pairpath::engine {

struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  // Compares exactly, with no tolerance, so two results computed by different routes may differ in
  // the last bit.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

inline float Distance(Vec2 a, Vec2 b) {
  return (a - b).Length();
}
// t is not limited to 0..1: from 10 to 20, t = 1.5 gives 25.
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Rgb8(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  // Multiplies alpha too, so tinting with an alpha of 0.5 also halves the opacity.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // 0xRRGGBBAA, each channel rounded.
  uint32_t ToRgba8() const;
};

inline Color Lerp(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  constexpr bool operator==(const Rect&) const = default;
};

// 2-D affine map: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine Trs(Vec2 translate, float rotationDegrees, Vec2 scale);
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out tx and ty, as suits a direction or a size, which has no position to move.
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // In `parent * local`, the local map acts on the point first, which is how a child's points
  // reach its parent's space.
  Affine operator*(const Affine& o) const;  // this after o
  Affine Inverse() const;
  Vec2 Translation() const { return {tx, ty}; }
  // Length of the transformed x axis, so rotation does not affect it and a mirrored axis still
  // reads positive: a = -3, b = 4 gives 5.
  float ScaleX() const { return std::sqrt(a * a + b * b); }
  float ScaleY() const { return std::sqrt(c * c + d * d); }
  float RotationDegrees() const;
};

}  // namespace pairpath::engine
