#include "solver/mask_table.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace pairpath {

namespace {

constexpr size_t kFirstSlots = 256;

// Slot storage of this thread kept from tables that went or grew.
template <typename Slot>
std::vector<Slot>& Spare() {
  thread_local std::vector<Slot> spare;
  return spare;
}

// The slots the thread's last table needed for its entries: the next one starts there, as
// searches in a run are alike in size. One that needed fewer passes its size on, so a small
// search after a large one fills a large table once, not every time after.
size_t& StartSlots() {
  thread_local size_t slots = kFirstSlots;
  return slots;
}

size_t SlotsFor(size_t entries) {
  return std::max(kFirstSlots, std::bit_ceil(2 * entries));
}

}  // namespace

MaskTable::MaskTable(MaskTable&& other) noexcept
    : slots_(std::move(other.slots_)),
      mask_(other.mask_),
      shift_(other.shift_),
      size_(other.size_),
      growAt_(other.growAt_),
      haveFull_(other.haveFull_),
      full_(other.full_),
      large_(std::move(other.large_)) {
  other.slots_.clear();
  other.large_.clear();
  other.mask_ = 0;
  other.shift_ = 64;
  other.size_ = 0;
  other.growAt_ = 0;
  other.haveFull_ = false;
}

MaskTable& MaskTable::operator=(MaskTable&& other) noexcept {
  if (this != &other) {
    Recycle();
    slots_ = std::move(other.slots_);
    mask_ = other.mask_;
    shift_ = other.shift_;
    size_ = other.size_;
    growAt_ = other.growAt_;
    haveFull_ = other.haveFull_;
    full_ = other.full_;
    large_ = std::move(other.large_);
    other.slots_.clear();
    other.large_.clear();
    other.mask_ = 0;
    other.shift_ = 64;
    other.size_ = 0;
    other.growAt_ = 0;
    other.haveFull_ = false;
  }
  return *this;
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

void MaskTable::Recycle() {
  if (!slots_.empty())
    StartSlots() = SlotsFor(size_);
  auto& spare = Spare<Slot>();
  if (slots_.capacity() > spare.capacity())
    spare.swap(slots_);
  slots_.clear();
  mask_ = 0;
  shift_ = 64;
  growAt_ = 0;
}

uint64_t MaskTable::Pack(const ClearStatus& status) {
  const uint64_t clear = static_cast<uint64_t>(status.clearCount);
  const uint64_t dead = static_cast<uint64_t>(status.nonClearCount);
  if (clear <= 0xFFFFFFFFu && dead < (uint64_t{1} << 31))
    return clear | dead << 32;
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
  if (size_ + 1 > growAt_)
    Rehash(slots_.empty() ? StartSlots() : 2 * slots_.size());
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
  std::vector<Slot> old;
  old.swap(slots_);
  // The thread's spare storage, when there is some, saves an allocation and its page faults.
  slots_.swap(Spare<Slot>());
  slots_.assign(slots, Slot{kFree, 0});
  mask_ = slots - 1;
  shift_ = 64 - std::countr_zero(slots);
  growAt_ = slots / 2;
  for (const Slot& s : old) {
    if (s.key == kFree)
      continue;
    size_t i = Home(s.key);
    while (slots_[i].key != kFree)
      i = (i + 1) & mask_;
    slots_[i] = s;
  }
  if (old.capacity() > Spare<Slot>().capacity())
    Spare<Slot>().swap(old);
}

}  // namespace pairpath
