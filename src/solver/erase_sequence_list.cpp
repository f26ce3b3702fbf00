/*
 * Stores many erase sequences in one flat array of 64-bit words, with an offset table marking
 * where each begins. An erase whose coordinates fit is packed into one word; another goes whole
 * into raw_, and its word holds a flag and the index there. In count-only mode a push just raises
 * a counter, so such a sequence adds to the size but cannot be read back.
 */
#include "solver/erase_sequence_list.h"

#include <fmt/format.h>
#include <stdexcept>

namespace pairpath {

namespace {

constexpr int kBits = EraseSequenceList::kCoordinateBits;
constexpr uint64_t kCoordinateMask = (1u << kBits) - 1;
constexpr int kPosiBits = 2 * kBits;

bool Fits(Posi p) {
  return p.y >= 0 && p.y <= static_cast<int32_t>(kCoordinateMask) && p.x >= 0 &&
         p.x <= static_cast<int32_t>(kCoordinateMask);
}

Posi UnpackPosi(uint64_t bits) {
  return Posi(static_cast<int32_t>((bits >> kBits) & kCoordinateMask),
              static_cast<int32_t>(bits & kCoordinateMask));
}

}  // namespace

bool EraseSequenceList::Packable(const EraseSearchResult& e) {
  if (!Fits(e.origin) || !Fits(e.target))
    return false;
  for (Posi p : e.root) {
    if (!Fits(p))
      return false;
  }
  return true;
}

// From the low end a word holds origin, target, a two-bit bend count and then the bends, each
// position with x below y. With c coordinate bits, target starts at bit 2c, the count at 4c and
// the second bend at 6c + 2.
EraseSearchResult EraseSequenceList::Unpack(uint64_t word) {
  EraseSearchResult e;
  e.origin = UnpackPosi(word);
  e.target = UnpackPosi(word >> kPosiBits);
  const int bends = static_cast<int>((word >> (2 * kPosiBits)) & 3);
  for (int i = 0; i < bends; ++i)
    e.root.push_back(UnpackPosi(word >> (2 * kPosiBits + 2 + kPosiBits * i)));
  return e;
}

EraseSequenceList::Sequence EraseSequenceList::operator[](size_t index) const {
  if (index >= size()) {
    throw std::out_of_range(fmt::format("erase sequence {} of a list of {}", index, size()));
  }
  // Kept sequences take the first indices and counted ones follow. offsets_ has one entry more
  // than there are kept sequences, hence the minus one.
  if (index >= offsets_.size() - 1)
    throw std::logic_error(fmt::format("erase sequence {} was counted, not kept", index));
  Sequence out;
  out.reserve(offsets_[index + 1] - offsets_[index]);
  for (size_t i = offsets_[index]; i < offsets_[index + 1]; ++i) {
    const uint64_t w = words_[i];
    out.push_back((w & kRawFlag) ? raw_[w & ~kRawFlag] : Unpack(w));
  }
  return out;
}

size_t EraseSequenceList::LengthOf(size_t index) const {
  if (index >= size()) {
    throw std::out_of_range(fmt::format("erase sequence {} of a list of {}", index, size()));
  }
  if (index >= offsets_.size() - 1)
    throw std::logic_error(fmt::format("erase sequence {} was counted, not kept", index));
  return offsets_[index + 1] - offsets_[index];
}

void EraseSequenceList::push_back(std::span<const EraseSearchResult> sequence) {
  if (countOnly_) {
    ++counted_;
    return;
  }
  for (const auto& e : sequence) {
    if (Packable(e)) {
      words_.push_back(Pack(e));
    } else {
      // raw_.size() is read before the push below, so it is the index e is about to get.
      words_.push_back(kRawFlag | raw_.size());
      raw_.push_back(e);
    }
  }
  offsets_.push_back(words_.size());
}

// The words must not carry kRawFlag, since its index would be looked up in this list's raw_.
void EraseSequenceList::PushPacked(std::span<const uint64_t> words) {
  if (countOnly_) {
    ++counted_;
    return;
  }
  words_.insert(words_.end(), words.begin(), words.end());
  offsets_.push_back(words_.size());
}

void EraseSequenceList::clear() {
  words_.clear();
  // The leading zero has to stay: sequences of 2 and 3 erases give offsets 0, 2, 5.
  offsets_.assign(1, 0);
  raw_.clear();
  counted_ = 0;
}

std::vector<EraseSequenceList::Sequence> EraseSequenceList::ToVector() const {
  std::vector<Sequence> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i)
    out.push_back((*this)[i]);
  return out;
}

size_t EraseSequenceList::MemoryBytes() const {
  return words_.capacity() * sizeof(uint64_t) + offsets_.capacity() * sizeof(size_t) +
         raw_.capacity() * sizeof(EraseSearchResult);
}

bool operator==(const EraseSequenceList& a, const EraseSequenceList& b) {
  if (a.size() != b.size() || a.counted_ != b.counted_)
    return false;
  // Counted sequences have no content to compare, so the loop ends at the kept ones.
  for (size_t i = 0; i + a.counted_ < a.size(); ++i) {
    if (a[i] != b[i])
      return false;
  }
  return true;
}

bool operator==(const EraseSequenceList& a, const std::vector<EraseSequenceList::Sequence>& b) {
  if (a.size() != b.size() || a.counted_ != 0)
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i])
      return false;
  }
  return true;
}

}  // namespace pairpath
