#include "solver/mask_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace pairpath {

namespace {

constexpr size_t kFirstSlots = 256;

// Slot storage of this thread kept from tables that went or grew.
template <typename Slot>
struct SpareSlots {
  std::unique_ptr<Slot[]> slots;
  size_t capacity = 0;
};
template <typename Slot>
SpareSlots<Slot>& Spare() {
  thread_local SpareSlots<Slot> spare;
  return spare;
}

// The slots the thread's last few tables needed for their entries. The next table starts at
// the largest of them: searches of very different sizes follow one another, and growing a
// table (every entry moved) costs far more per slot than clearing a larger one at the start.
struct StartSize {
  size_t needed[3] = {kFirstSlots, kFirstSlots, kFirstSlots};
  size_t next = 0;

  size_t Slots() const { return std::max({needed[0], needed[1], needed[2]}); }
  void Record(size_t entries) {
    needed[next] = std::max(kFirstSlots, std::bit_ceil(2 * entries));
    next = (next + 1) % 3;
  }
};
StartSize& ThreadStart() {
  thread_local StartSize start;
  return start;
}

}  // namespace

MaskTable::MaskTable(const MaskTable& other) : large_(other.large_) {
  CopyLayout(other);
  // A copy holds just the slots in use.
  capacity_ = used_;
  if (used_ != 0) {
    slots_ = std::unique_ptr<Slot[]>(new Slot[used_]);
    std::memcpy(slots_.get(), other.slots_.get(), used_ * sizeof(Slot));
  }
}

MaskTable& MaskTable::operator=(const MaskTable& other) {
  if (this != &other) {
    MaskTable copy(other);
    *this = std::move(copy);
  }
  return *this;
}

MaskTable::MaskTable(MaskTable&& other) noexcept {
  TakeFrom(other);
}

MaskTable& MaskTable::operator=(MaskTable&& other) noexcept {
  if (this != &other) {
    Recycle();
    TakeFrom(other);
  }
  return *this;
}

void MaskTable::CopyLayout(const MaskTable& other) {
  capacity_ = other.capacity_;
  used_ = other.used_;
  mask_ = other.mask_;
  shift_ = other.shift_;
  size_ = other.size_;
  growAt_ = other.growAt_;
  haveFull_ = other.haveFull_;
  full_ = other.full_;
}

void MaskTable::TakeFrom(MaskTable& other) noexcept {
  slots_ = std::move(other.slots_);
  large_ = std::move(other.large_);
  CopyLayout(other);
  other.Forget();
}

MaskTable::~MaskTable() {
  Recycle();
}

void MaskTable::clear() {
  Recycle();
  size_ = 0;
  haveFull_ = false;
  large_.clear();
}

void MaskTable::Forget() {
  slots_.reset();
  capacity_ = 0;
  used_ = 0;
  mask_ = 0;
  shift_ = 64;
  size_ = 0;
  growAt_ = 0;
  haveFull_ = false;
  large_.clear();
}

void MaskTable::Recycle() {
  if (used_ != 0)
    ThreadStart().Record(size_);
  auto& spare = Spare<Slot>();
  if (capacity_ > spare.capacity) {
    std::swap(spare.slots, slots_);
    std::swap(spare.capacity, capacity_);
  }
  used_ = 0;
  mask_ = 0;
  shift_ = 64;
  growAt_ = 0;
}

uint64_t MaskTable::PackLarge(const ClearStatus& status) {
  large_.push_back(status);
  return kLarge | (large_.size() - 1);
}

void MaskTable::AddIfAbsent(uint64_t key, const ClearStatus& status) {
  if (key == kFree) {
    if (!haveFull_) {
      haveFull_ = true;
      full_ = status;
      ++size_;
    }
    return;
  }
  if (size_ + 1 > growAt_) [[unlikely]]
    Rehash(used_ == 0 ? ThreadStart().Slots() : 2 * used_);
  for (size_t i = Home(key);; i = (i + 1) & mask_) {
    Slot& s = slots_[i];
    if (s.key == key)
      return;
    if (s.key == kFree) {
      s = {key, Pack(status)};
      ++size_;
      return;
    }
  }
}

void MaskTable::Rehash(size_t slots) {
  std::unique_ptr<Slot[]> old = std::move(slots_);
  size_t oldCapacity = capacity_;
  const size_t oldUsed = used_;
  // The thread's spare storage, when it is large enough, saves an allocation and its page
  // faults.
  auto& spare = Spare<Slot>();
  if (spare.capacity >= slots) {
    slots_ = std::move(spare.slots);
    capacity_ = spare.capacity;
    spare.capacity = 0;
  } else {
    slots_ = std::unique_ptr<Slot[]>(new Slot[slots]);
    capacity_ = slots;
  }
  // Every byte 0xFF: a free key (and counts no entry has).
  std::memset(static_cast<void*>(slots_.get()), 0xFF, slots * sizeof(Slot));
  used_ = slots;
  mask_ = slots - 1;
  shift_ = 64 - std::countr_zero(slots);
  growAt_ = slots / 2;
  for (size_t j = 0; j < oldUsed; ++j) {
    const Slot& s = old[j];
    if (s.key == kFree)
      continue;
    size_t i = Home(s.key);
    while (slots_[i].key != kFree)
      i = (i + 1) & mask_;
    slots_[i] = s;
  }
  if (oldCapacity > spare.capacity) {
    std::swap(spare.slots, old);
    std::swap(spare.capacity, oldCapacity);
  }
}

}  // namespace pairpath
