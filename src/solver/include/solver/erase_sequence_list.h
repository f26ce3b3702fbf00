#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "board/game_util.h"

namespace pairpath {

// A growing list of erase sequences, read back as vectors of EraseSearchResult. Sequences are
// stored packed (one 64-bit word per pair) because a stopped search may record a hundred
// thousand dead ends of some thirty pairs each.
class EraseSequenceList {
 public:
  using Sequence = std::vector<EraseSearchResult>;

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Sequence;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Sequence;

    const_iterator() = default;
    const_iterator(const EraseSequenceList* list, size_t index) : list_(list), index_(index) {}
    Sequence operator*() const { return (*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++index_;
      return old;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }

   private:
    const EraseSequenceList* list_ = nullptr;
    size_t index_ = 0;
  };

  size_t size() const { return offsets_.size() - 1 + counted_; }
  bool empty() const { return size() == 0; }
  // The index-th sequence; throws std::out_of_range past the end and std::logic_error for one
  // that was only counted.
  Sequence operator[](size_t index) const;
  Sequence at(size_t index) const { return (*this)[index]; }
  Sequence front() const { return (*this)[0]; }
  // Length of the index-th sequence without unpacking it.
  size_t LengthOf(size_t index) const;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  void push_back(std::span<const EraseSearchResult> sequence);
  // Appends a sequence already in packed form (see Pack).
  void PushPacked(std::span<const uint64_t> words);
  void clear();
  // From now on sequences given to the list are counted, not kept (those before stay): for a
  // search whose caller needs only their number, which spares the search working them out.
  void CountOnly() { countOnly_ = true; }
  bool KeepsSequences() const { return !countOnly_; }

  std::vector<Sequence> ToVector() const;
  // Bytes held by the stored sequences.
  size_t MemoryBytes() const;

  // One pair as a word; coordinates must lie in 0..127 (any real grid). Pairs outside that
  // are kept unpacked.
  static constexpr int kCoordinateBits = 7;
  static bool Packable(const EraseSearchResult& e);
  // Inline: the search packs every pair it records.
  static uint64_t Pack(const EraseSearchResult& e) {
    // Layout, low bits first: origin, target, bend count (2 bits), bends; 58 bits in all, so
    // the top bit stays free for the unpacked marker.
    const auto posi = [](Posi p) {
      return (static_cast<uint64_t>(p.y) << kCoordinateBits) | static_cast<uint64_t>(p.x);
    };
    uint64_t word = posi(e.origin) | (posi(e.target) << (2 * kCoordinateBits)) |
                    (static_cast<uint64_t>(e.root.size()) << (4 * kCoordinateBits));
    for (int i = 0; i < e.root.size(); ++i)
      word |= posi(e.root[i]) << (4 * kCoordinateBits + 2 + 2 * kCoordinateBits * i);
    return word;
  }
  static EraseSearchResult Unpack(uint64_t word);

  friend bool operator==(const EraseSequenceList& a, const EraseSequenceList& b);
  friend bool operator==(const EraseSequenceList& a, const std::vector<Sequence>& b);

 private:
  static constexpr uint64_t kRawFlag = uint64_t{1} << 63;

  std::vector<uint64_t> words_;
  std::vector<size_t> offsets_{0};
  std::vector<EraseSearchResult> raw_;
  bool countOnly_ = false;
  size_t counted_ = 0;  // sequences counted, after the kept ones
};

}  // namespace pairpath
