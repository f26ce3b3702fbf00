#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <vector>

#include "solver/clear_status.h"
#include "solver/mask_table.h"

namespace pairpath {

namespace detail {
struct MemoAccess;
}

// The clear search's memo: board key (the text of GameUtil::ToHash) to the counts found below
// that position. Within a search, tiles only ever become empty, so a position is known by which
// play-area cells are still filled; the memo keeps that bit mask against the position it was
// first used on, and gives the text keys back on request. Entries never change once added.
class HashDictionary {
 public:
  size_t size() const { return masks_.size() + texts_.size(); }
  bool empty() const { return size() == 0; }
  void clear();

  // Every entry under its board key text.
  std::map<std::string, ClearStatus> Entries() const;
  std::optional<ClearStatus> Find(std::string_view key) const;
  bool contains(std::string_view key) const { return Find(key).has_value(); }

 private:
  friend struct detail::MemoAccess;

  std::string MaskText(uint64_t mask) const;

  // Play-area values of the position the mask keys are taken against, in row-major order.
  std::vector<int32_t> base_;
  MaskTable masks_;
  // Entries of searches the masks cannot describe (very large boards, or a memo carried over to
  // an unrelated position).
  std::unordered_map<std::string, ClearStatus> texts_;
};

}  // namespace pairpath
