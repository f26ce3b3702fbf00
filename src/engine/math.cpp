/*
 * Packs colours into 32-bit values, builds, combines and inverts 2D affine transforms, and hands
 * out picture ids. Building, product and inverse share one layout: x' = a*x + c*y + tx and y' =
 * b*x + d*y + ty.
 */
#include "engine/math.h"

#include <atomic>

#include "engine/picture.h"

namespace pairpath::engine {

namespace {
uint32_t Channel(float v) {
  // Adding 0.5 before truncation rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
  return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f);
}
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

uint32_t Color::ToRgba8() const {
  return (Channel(r) << 24) | (Channel(g) << 16) | (Channel(b) << 8) | Channel(a);
}

Affine Affine::Trs(Vec2 t, float rotationDegrees, Vec2 s) {
  Affine m;
  if (rotationDegrees == 0) {
    m.a = s.x;
    m.d = s.y;
  } else {
    const float rad = rotationDegrees * kPi / 180.0f;
    const float co = std::cos(rad), si = std::sin(rad);
    m.a = co * s.x;
    m.b = si * s.x;
    m.c = -si * s.y;
    m.d = co * s.y;
  }
  m.tx = t.x;
  m.ty = t.y;
  return m;
}

// The product applies o first and this transform second, so a parent goes on the left.
Affine Affine::operator*(const Affine& o) const {
  Affine r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  return r;
}

Affine Affine::Inverse() const {
  const float det = a * d - b * c;
  Affine r;
  // A zero scale on either axis gets here; dividing by det would yield infinities or NaN.
  if (det == 0) {
    r.a = r.d = 0;
    return r;
  }
  const float inv = 1.0f / det;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // Uses the inverted a to d, so it must follow them: scale 2 with tx 10 gives r.a = 0.5 and r.tx
  // = -5.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

uint64_t NextPictureId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

float Affine::RotationDegrees() const {
  return std::atan2(b, a) * 180.0f / kPi;
}

}  // namespace pairpath::engine
