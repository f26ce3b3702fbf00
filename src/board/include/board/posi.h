#pragma once

#include <cstdint>
#include <string>

namespace pairpath {

// A grid cell, a step between cells, or a board size (rows, columns).
struct Posi {
  int32_t y = 0;
  int32_t x = 0;

  constexpr Posi() = default;
  constexpr Posi(int32_t y_, int32_t x_) : y(y_), x(x_) {}

  constexpr Posi Reverse() const { return {-y, -x}; }
  constexpr Posi Multiply(int32_t v) const { return {y * v, x * v}; }
  constexpr Posi Add(Posi pos) const { return {y + pos.y, x + pos.x}; }
  // The step from `posi` to this position.
  constexpr Posi Subling(Posi posi) const { return {y - posi.y, x - posi.x}; }
  // Wraps at most once per field: any negative sum becomes size - 1, any sum >= size becomes 0.
  Posi LoopAdd(Posi pos, Posi size) const;
  constexpr bool Equals(Posi posi) const { return y == posi.y && x == posi.x; }
  int32_t Distance(Posi posi) const;
  Posi Normalize() const;
  std::string ToString() const;
  std::string DebugString() const;

  friend constexpr bool operator==(Posi a, Posi b) { return a.y == b.y && a.x == b.x; }
};

}  // namespace pairpath
