#pragma once

#include <cstdint>

namespace pairpath {

// Clear orders and dead ends below a position. The counts are 64-bit and stop at the largest
// value instead of wrapping: the memo's additions can pass 2^31 on the larger boards.
class ClearStatus {
 public:
  int64_t clearCount = 0;
  int64_t nonClearCount = 0;

  ClearStatus() = default;
  ClearStatus(int64_t clearCount_, int64_t nonClearCount_)
      : clearCount(clearCount_), nonClearCount(nonClearCount_) {}

  void Add(const ClearStatus& status) {
    clearCount = SaturatingAdd(clearCount, status.clearCount);
    nonClearCount = SaturatingAdd(nonClearCount, status.nonClearCount);
  }

  static int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
      return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
  }
  static int64_t SaturatingSub(int64_t a, int64_t b) {
    int64_t diff = 0;
    if (__builtin_sub_overflow(a, b, &diff))
      return b < 0 ? INT64_MAX : INT64_MIN;
    return diff;
  }

  friend bool operator==(const ClearStatus&, const ClearStatus&) = default;
};

}  // namespace pairpath
