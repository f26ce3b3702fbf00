/*
 * Does the arithmetic on grid positions that is not inline in the header, field by field, and
 * turns positions and steps into text.
 */
#include "board/posi.h"

#include <algorithm>
#include <cstdlib>

namespace pairpath {

namespace {
int32_t WrapOnce(int32_t sum, int32_t size) {
  if (sum < 0)
    return size - 1;
  if (sum >= size)
    return 0;
  return sum;
}
}  // namespace

Posi Posi::LoopAdd(Posi pos, Posi size) const {
  return {WrapOnce(y + pos.y, size.y), WrapOnce(x + pos.x, size.x)};
}

int32_t Posi::Distance(Posi posi) const {
  return std::abs(y - posi.y) + std::abs(x - posi.x);
}

// Keeps only the sign of each field: (5, -3) becomes (1, -1).
Posi Posi::Normalize() const {
  return {std::clamp(y, -1, 1), std::clamp(x, -1, 1)};
}

std::string Posi::ToString() const {
  return std::to_string(y) + ":" + std::to_string(x);
}

std::string Posi::DebugString() const {
  // x is tested first, so a diagonal step shows its horizontal arrow.
  if (x > 0)
    return "→";
  if (x < 0)
    return "←";
  if (y > 0)
    return "↑";
  if (y < 0)
    return "↓";
  return "unknown";
}

}  // namespace pairpath
