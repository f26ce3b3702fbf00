#pragma once

#include <cstdint>

#include "board/game_util.h"
#include "solver/clear_status.h"
#include "solver/erase_sequence_list.h"

namespace pairpath {

// The result of one clear search, with its stop rule and the board score.
class ClearSearchResultRoot {
 public:
  // Full erase sequences from the start board that cleared it, in the order found.
  EraseSequenceList clearRoot;
  // Full erase sequences that ended where no pair could be erased, in the order found.
  EraseSequenceList nonClearRoot;
  // Running totals, including counts taken over from the memo.
  ClearStatus clearStatus;
  // Search nodes entered, including those the stop rule refused.
  int32_t counter = 0;

  ClearSearchResultRoot() = default;
  virtual ~ClearSearchResultRoot() = default;
  ClearSearchResultRoot(const ClearSearchResultRoot&) = default;
  ClearSearchResultRoot& operator=(const ClearSearchResultRoot&) = default;

  // True while the search may go on: fewer than 1000 clear orders and 100000 nodes.
  virtual bool IsActive() const;
  // -1 when nothing cleared or the search was stopped, 0 for a single trivial clear, otherwise
  // higher for more dead ends per clear order.
  virtual float Evolute(const GameUtil& gameUtil) const;
  // Dead ends to show: 0 for a single trivial clear, else the recorded dead-end sequences.
  int32_t NonClearCount() const;

  static constexpr int32_t kClearRootLimit = 1000;
  static constexpr int32_t kCounterLimit = 100000;

 private:
  // The start node found exactly one clear order without entering a child.
  bool OnePaturn() const;
};

// A holder for a search that is to stop at the first finished erase sequence.
class ClearRandomSearchResultRoot : public ClearSearchResultRoot {
 public:
  bool IsActive() const override;
  float Evolute(const GameUtil& gameUtil) const override;
};

}  // namespace pairpath
