/*
 * Binds the memo's bit masks to a board position and turns them back into board key text.
 * BindMasks stores the play-area values that give each mask its meaning; Entries, Find and ToText
 * all rebuild text from them through MaskText. Once a board is refused, ToText moves the mask
 * entries over to text keys.
 */
#include "solver/hash_dictionary.h"

#include <fmt/format.h>

#include "memo_access.h"

namespace pairpath {

void HashDictionary::clear() {
  base_.clear();
  masks_.clear();
  texts_.clear();
}

// Bit i stands for base cell i: with base values 3, 5, 7, mask 0b101 gives "307".
std::string HashDictionary::MaskText(uint64_t mask) const {
  std::string out;
  for (size_t i = 0; i < base_.size(); ++i)
    fmt::format_to(std::back_inserter(out), "{}", (mask >> i) & 1 ? base_[i] : 0);
  return out;
}

std::map<std::string, ClearStatus> HashDictionary::Entries() const {
  std::map<std::string, ClearStatus> out;
  masks_.ForEach(
      [&](uint64_t mask, const ClearStatus& status) { out.emplace(MaskText(mask), status); });
  for (const auto& [text, status] : texts_)
    out.emplace(text, status);
  return out;
}

std::optional<ClearStatus> HashDictionary::Find(std::string_view key) const {
  if (auto it = texts_.find(std::string(key)); it != texts_.end())
    return it->second;
  std::optional<ClearStatus> found;
  // Linear: each mask is rendered until one matches, and ForEach cannot stop early.
  masks_.ForEach([&](uint64_t mask, const ClearStatus& status) {
    if (!found && MaskText(mask) == key)
      found = status;
  });
  return found;
}

namespace detail {

bool MemoAccess::BindMasks(HashDictionary& memo, const GameUtil& board) {
  const Posi size = board.Size();
  if (memo.empty()) {
    memo.base_.clear();
    if (size.y > 2 && size.x > 2)
      memo.base_.reserve(static_cast<size_t>(size.y - 2) * static_cast<size_t>(size.x - 2));
    for (int32_t y = 1; y < size.y - 1; ++y) {
      for (int32_t x = 1; x < size.x - 1; ++x)
        memo.base_.push_back(board.At(y, x));
    }
    return true;
  }
  // Mask lookups would miss entries stored as text, so one text entry rules masks out.
  if (!memo.texts_.empty())
    return false;
  size_t i = 0;
  for (int32_t y = 1; y < size.y - 1; ++y) {
    for (int32_t x = 1; x < size.x - 1; ++x, ++i) {
      const int32_t v = board.At(y, x);
      if (i >= memo.base_.size() || (v != GameUtil::Empty && v != memo.base_[i]))
        return false;
    }
  }
  // A board with fewer play cells than the base passes the loop and is refused here.
  return i == memo.base_.size();
}

// Needs base_ unchanged since the masks were added.
void MemoAccess::ToText(HashDictionary& memo) {
  memo.masks_.ForEach([&](uint64_t mask, const ClearStatus& status) {
    memo.texts_.try_emplace(memo.MaskText(mask), status);
  });
  memo.masks_.clear();
}

}  // namespace detail

}  // namespace pairpath
