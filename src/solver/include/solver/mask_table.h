#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "solver/clear_status.h"

namespace pairpath {

// The memo's table of play-area masks: open addressing with linear probing, at most half full.
// A slot is a key and both counts packed in one word; counts too large for that (or negative)
// are kept exactly in a side list the word then points at. Its slots are handed to the next
// table of the same thread when it is cleared or goes, and that table starts at the largest
// size the thread's last three tables needed, so a run of searches neither allocates nor
// regrows a table each time.
class MaskTable {
 public:
  MaskTable() = default;
  MaskTable(const MaskTable& other);
  MaskTable& operator=(const MaskTable& other);
  MaskTable(MaskTable&& other) noexcept;
  MaskTable& operator=(MaskTable&& other) noexcept;
  ~MaskTable();

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear();

  // The entry's counts, if there is one.
  std::optional<ClearStatus> Find(uint64_t key) const {
    if (key == kFree)
      return haveFull_ ? std::optional(full_) : std::nullopt;
    if (used_ == 0)
      return std::nullopt;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.key == key)
        return Unpack(s.counts);
      if (s.key == kFree)
        return std::nullopt;
    }
  }
  // Starts loading the slot Find(key) reads first.
  void Prefetch(uint64_t key) const {
    if (used_ != 0)
      __builtin_prefetch(&slots_[Home(key)]);
  }
  // Entries never change once added.
  void AddIfAbsent(uint64_t key, const ClearStatus& status);

  template <typename F>
  void ForEach(F&& f) const {
    if (haveFull_)
      f(kFree, full_);
    for (size_t i = 0; i < used_; ++i) {
      if (slots_[i].key != kFree)
        f(slots_[i].key, Unpack(slots_[i].counts));
    }
  }

 private:
  struct Slot {
    uint64_t key;
    // Clear orders in the low 32 bits, dead ends in the next 31; with the top bit set, the
    // index of the counts in large_ instead.
    uint64_t counts;
  };
  // Marks a free slot. It is also the key of a full 8x8 play area, which is kept apart.
  static constexpr uint64_t kFree = ~uint64_t{0};
  static constexpr uint64_t kLarge = uint64_t{1} << 63;

  size_t Home(uint64_t key) const {
    return static_cast<size_t>(((key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  ClearStatus Unpack(uint64_t counts) const {
    if (counts & kLarge) [[unlikely]]
      return large_[counts & ~kLarge];
    return ClearStatus(static_cast<int64_t>(counts & 0xFFFFFFFFu),
                       static_cast<int64_t>(counts >> 32));
  }
  uint64_t Pack(const ClearStatus& status) {
    const uint64_t clear = static_cast<uint64_t>(status.clearCount);
    const uint64_t dead = static_cast<uint64_t>(status.nonClearCount);
    if (clear <= 0xFFFFFFFFu && dead < (uint64_t{1} << 31)) [[likely]]
      return clear | dead << 32;
    return PackLarge(status);
  }
  uint64_t PackLarge(const ClearStatus& status);
  void Rehash(size_t slots);
  void Recycle();
  void Forget();
  // Every member but the slots and the side list, from other; other's slots and side list
  // too, leaving other empty.
  void CopyLayout(const MaskTable& other);
  void TakeFrom(MaskTable& other) noexcept;

  // Storage for capacity_ slots, of which the first used_ (a power of two, or none) are the
  // table; it is not filled when allocated.
  std::unique_ptr<Slot[]> slots_;
  size_t capacity_ = 0;
  size_t used_ = 0;
  size_t mask_ = 0;
  int shift_ = 64;
  size_t size_ = 0;    // entries, the full-area one included
  size_t growAt_ = 0;  // the entry count that makes the table grow
  bool haveFull_ = false;
  ClearStatus full_;
  std::vector<ClearStatus> large_;
};

}  // namespace pairpath
