#include "solver/mask_table.h"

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

}  // namespace

MaskTable::MaskTable(MaskTable&& other) noexcept
    : slots_(std::move(other.slots_)),
      mask_(other.mask_),
      shift_(other.shift_),
      size_(other.size_),
      haveFull_(other.haveFull_),
      full_(other.full_) {
  other.slots_.clear();
  other.size_ = 0;
  other.haveFull_ = false;
}

MaskTable& MaskTable::operator=(MaskTable&& other) noexcept {
  if (this != &other) {
    Recycle();
    slots_ = std::move(other.slots_);
    mask_ = other.mask_;
    shift_ = other.shift_;
    size_ = other.size_;
    haveFull_ = other.haveFull_;
    full_ = other.full_;
    other.slots_.clear();
    other.size_ = 0;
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
}

void MaskTable::Recycle() {
  auto& spare = Spare<Slot>();
  if (slots_.capacity() > spare.capacity())
    spare.swap(slots_);
  slots_.clear();
  mask_ = 0;
  shift_ = 64;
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
  if (2 * (size_ + 1) > slots_.size())
    Rehash(slots_.empty() ? kFirstSlots : 2 * slots_.size());
  for (size_t i = Home(key);; i = (i + 1) & mask_) {
    Slot& s = slots_[i];
    if (s.key == key)
      return;
    if (s.key == kFree) {
      s = {key, status};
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
  slots_.assign(slots, Slot{kFree, {}});
  mask_ = slots - 1;
  shift_ = 64 - std::countr_zero(slots);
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
