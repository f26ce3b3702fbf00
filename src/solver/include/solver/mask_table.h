#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/clear_status.h"

namespace pairpath {

// The memo's table of play-area masks: open addressing with linear probing, at most half full.
// Its slots are handed to the next table of the same thread when it is cleared or goes, so a
// run of searches does not allocate and fault in a new table each time.
class MaskTable {
 public:
  MaskTable() = default;
  MaskTable(const MaskTable& other) = default;
  MaskTable& operator=(const MaskTable& other) = default;
  MaskTable(MaskTable&& other) noexcept;
  MaskTable& operator=(MaskTable&& other) noexcept;
  ~MaskTable();

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear();

  const ClearStatus* Find(uint64_t key) const {
    if (key == kFree)
      return haveFull_ ? &full_ : nullptr;
    if (slots_.empty())
      return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.key == key)
        return &s.status;
      if (s.key == kFree)
        return nullptr;
    }
  }
  // Starts loading the slot Find(key) reads first.
  void Prefetch(uint64_t key) const {
    if (!slots_.empty())
      __builtin_prefetch(&slots_[Home(key)]);
  }
  // Entries never change once added.
  void AddIfAbsent(uint64_t key, const ClearStatus& status);

  template <typename F>
  void ForEach(F&& f) const {
    if (haveFull_)
      f(kFree, full_);
    for (const Slot& s : slots_) {
      if (s.key != kFree)
        f(s.key, s.status);
    }
  }

 private:
  struct Slot {
    uint64_t key;
    ClearStatus status;
  };
  // Marks a free slot. It is also the key of a full 8x8 play area, which is kept apart.
  static constexpr uint64_t kFree = ~uint64_t{0};

  size_t Home(uint64_t key) const {
    return static_cast<size_t>(((key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void Rehash(size_t slots);
  void Recycle();

  std::vector<Slot> slots_;  // a power of two of them, or none
  size_t mask_ = 0;
  int shift_ = 64;
  size_t size_ = 0;  // entries, the full-area one included
  bool haveFull_ = false;
  ClearStatus full_;
};

}  // namespace pairpath
