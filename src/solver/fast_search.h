#pragma once

// The clear search on the board mirror, in both forms, step for step the search of
// search_core.h (same nodes, counts, sequences, memo and kind-list order) with less work per
// node:
// - pairs are listed and erased as bare positions; the paths of the erases in force are worked
//   out only when a sequence is recorded or the search ends, each on the position it was
//   listed on, whose occupancy is the present one with the erases since then filled back in;
// - a child's key is the parent's key less the pair's two bits, so the memo is asked before
//   the erase, and on a hit only the kind-list reordering that the erase and its undo would
//   leave is done (it is part of the search order);
// - frames, candidates and forced keys live in flat per-thread stacks, reused across searches.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "fast_board.h"
#include "solver/clear_search_result_root.h"
#include "solver/erase_sequence_list.h"

namespace pairpath::detail {

// The stop rule of the plain holder, read without the virtual call.
struct PlainStopRule {
  bool operator()(const ClearSearchResultRoot& r) const {
    return r.clearRoot.size() < static_cast<size_t>(ClearSearchResultRoot::kClearRootLimit) &&
           r.counter < ClearSearchResultRoot::kCounterLimit;
  }
};
// Any holder's own stop rule.
struct HolderStopRule {
  bool operator()(const ClearSearchResultRoot& r) const { return r.IsActive(); }
};

template <typename Memo, typename StopRule, bool kRecursive>
class FastSearch {
 public:
  using Pair = FastBoard::Pair;

  FastSearch(FastBoard& board, Memo& memo, std::vector<EraseSearchResult>& path,
             ClearSearchResultRoot& result)
      : b_(board), m_(memo), p_(path), r_(result), s_(Acquire()) {
    const size_t depth = static_cast<size_t>(board.Tiles()) / 2 + 2;
    maxPairs_ = static_cast<uint32_t>(board.MaxPairs());
    if (s_->cand.size() < depth * maxPairs_ + maxPairs_)
      s_->cand.resize(depth * maxPairs_ + maxPairs_);
    s_->forced.resize(maxPairs_);
    if (s_->twoKinds.size() < depth + 1)
      s_->twoKinds.resize(depth + 1);
    s_->frames.clear();
    s_->frames.reserve(depth);
    // The path holds at most an erase per pair on the board, past those it came with.
    p_.reserve(p_.size() + depth);
    s_->keys.clear();
    s_->steps.clear();
    s_->grouped.clear();
    // Recorded sequences go out packed; the path is packed alongside it when it can be.
    s_->packed.clear();
    packable_ = true;
    for (const auto& e : p_) {
      packable_ = packable_ && EraseSequenceList::Packable(e);
      if (packable_)
        s_->packed.push_back(EraseSequenceList::Pack(e));
    }
  }
  ~FastSearch() { Release(s_); }
  FastSearch(const FastSearch&) = delete;
  FastSearch& operator=(const FastSearch&) = delete;

  void Run() {
    Search();
    // The stack form can stop with erases in force: the path is handed back whole.
    CompletePath();
  }

 private:
  void Search() {
    const uint64_t key = b_.Key();
    if (!Count())
      return;
    if (const auto hit = m_.Find(key)) {
      r_.clearStatus.Add(*hit);
      return;
    }
    Enter(key, 0, nullptr);
    while (true) {
      Frame& f = s_->frames.back();
      if (f.next < f.candEnd) {
        const Pair e = s_->cand[f.next++];
        if (b_.Tiles() == 2) {
          Push(e, false);
          RecordClear();
          Pop();
          continue;
        }
        const uint64_t childKey = f.next == f.aheadAt + 1 ? f.aheadKey : b_.KeyWithout(e);
        // The next sibling's memo slot loads while this one is looked up.
        if (f.next < f.candEnd) {
          f.aheadKey = b_.KeyWithout(s_->cand[f.next]);
          f.aheadAt = f.next;
          m_.Prefetch(f.aheadKey);
        }
        if (!Count()) {
          // The recursive form's refused child only ends itself; the stack form stops where
          // it stands, the refused child's erase in force.
          if constexpr (kRecursive) {
            b_.MoveToEnd(e);
            continue;
          } else {
            Push(e, false);
            return;
          }
        }
        if (const auto hit = m_.Find(childKey)) {
          r_.clearStatus.Add(*hit);
          b_.MoveToEnd(e);
          continue;
        }
        Push(e, false);
        Enter(childKey, f.candEnd, &e);
        continue;
      }
      Finish(f);
      s_->frames.pop_back();
      if (s_->frames.empty())
        return;
      Pop();
    }
  }

  struct Frame {
    uint64_t key;
    int64_t clearBefore;
    int64_t deadBefore;
    uint32_t candBegin;
    uint32_t candEnd;
    uint32_t next;
    uint32_t keysBegin;  // keys of the positions after the forced erasures, in s_->keys
    uint32_t forced;     // forced erasures in force at the node
    uint32_t aheadAt;    // the candidate whose key is aheadKey, prefetched
    uint64_t aheadKey;
  };
  struct Scratch {
    std::vector<Frame> frames;
    std::vector<Pair> cand;
    std::vector<Pair> forced;
    // By depth: what the node's latest listing kept of its kinds of two tiles; a child's first
    // listing starts from its parent's.
    std::vector<FastBoard::TwoKindMemo> twoKinds;
    std::vector<uint64_t> keys;
    // The erases in force, and for each whether it was listed on the same position as the
    // one before it (the forced erases of one listing, a disjoint finish).
    std::vector<Pair> steps;
    std::vector<uint8_t> grouped;
    std::vector<uint64_t> packed;
    bool inUse = false;
  };
  // One scratch per thread; a search started from inside another (from an overridden
  // IsActive) gets its own.
  static Scratch& Pooled() {
    thread_local Scratch pooled;
    return pooled;
  }
  static Scratch* Acquire() {
    Scratch& pooled = Pooled();
    if (pooled.inUse)
      return new Scratch();
    pooled.inUse = true;
    return &pooled;
  }
  static void Release(Scratch* s) {
    if (s == &Pooled())
      s->inUse = false;
    else
      delete s;
  }

  // The node count and the stop rule of a node being entered.
  bool Count() {
    if (r_.counter < INT32_MAX)
      ++r_.counter;
    return StopRule{}(r_);
  }

  void Push(const Pair& e, bool withPrevious) {
    b_.Erase(e);
    s_->steps.push_back(e);
    s_->grouped.push_back(withPrevious);
  }
  void Pop() {
    b_.Undo();
    s_->steps.pop_back();
    s_->grouped.pop_back();
    if (pathed_ > s_->steps.size())
      DropPath();
  }
  void DropPath() {
    --pathed_;
    p_.pop_back();
    if (packable_)
      s_->packed.pop_back();
  }
  // Brings p_ (and the packed copy) up to the erases in force. Walking back from the latest
  // erase and filling each in again gives every earlier position in turn; a run of erases
  // listed on one position gets its paths there, before the first of them.
  void CompletePath() {
    const size_t n = s_->steps.size();
    if (pathed_ == n)
      return;
    FastBoard::Occupancy at;
    b_.CopyOccupancy(at);
    const size_t base = p_.size() - pathed_;
    p_.resize(base + n);
    size_t runEnd = n;
    for (size_t i = n; i-- > 0;) {
      at.FillBack(s_->steps[i]);
      if (i > 0 && s_->grouped[i])
        continue;
      for (size_t j = std::max(i, pathed_); j < runEnd; ++j)
        p_[base + j] = b_.PathOn(s_->steps[j], at);
      runEnd = i;
      if (i <= pathed_)
        break;
    }
    if (packable_) {
      for (size_t j = pathed_; j < n; ++j)
        s_->packed.push_back(EraseSequenceList::Pack(p_[base + j]));
    }
    pathed_ = n;
  }
  void Record(EraseSequenceList& list) {
    if (!list.KeepsSequences()) {
      list.PushPacked({});
      return;
    }
    CompletePath();
    if (packable_)
      list.PushPacked(s_->packed);
    else
      list.push_back(p_);
  }
  void RecordClear() {
    Record(r_.clearRoot);
    r_.clearStatus.clearCount = ClearStatus::SaturatingAdd(r_.clearStatus.clearCount, 1);
  }
  void RecordDeadEnd() {
    Record(r_.nonClearRoot);
    r_.clearStatus.nonClearCount = ClearStatus::SaturatingAdd(r_.clearStatus.nonClearCount, 1);
  }

  // True when the position is closed: a dead end, or a disjoint finish (counted here).
  bool Terminal(std::span<const Pair> cand) {
    const int32_t cover = b_.CoverSize(cand);
    if (cand.empty()) {
      RecordDeadEnd();
      return true;
    }
    if (cover < b_.Able())
      return false;
    for (size_t i = 0; i < cand.size(); ++i) {
      Push(cand[i], i > 0);
      m_.AddIfAbsent(b_.Key(), ClearStatus(1, 0));
    }
    RecordClear();
    for (size_t i = cand.size(); i-- > 0;)
      Pop();
    return true;
  }

  // A node past its count and memo test, reached by erasing `from` (none at the root): lists
  // the candidates, runs the terminal test and the forced erasures, and leaves the frame on
  // top with the candidates still to try.
  void Enter(uint64_t key, uint32_t candBegin, const Pair* from) {
    const size_t depth = s_->frames.size();
    FastBoard::TwoKindMemo& memo = s_->twoKinds[depth];
    const FastBoard::TwoKindMemo* before = &memo;
    uint64_t changedLines = 0;
    if (from) {
      before = &s_->twoKinds[depth - 1];
      changedLines = from->Lines();
    } else {
      memo.kinds = 0;
    }
    Frame& f = s_->frames.emplace_back();
    f.key = key;
    f.candBegin = candBegin;
    f.keysBegin = static_cast<uint32_t>(s_->keys.size());
    f.forced = 0;
    Pair* cand = s_->cand.data() + candBegin;
    uint32_t count = 0;
    f.clearBefore = r_.clearStatus.clearCount;
    f.deadBefore = r_.clearStatus.nonClearCount;
    f.next = candBegin;
    f.aheadAt = UINT32_MAX;
    for (bool first = true;; first = false) {
      // A pair whose kind has only its two tiles left is erased without branching. Erasing
      // one such pair leaves every other kind's count as it was, so they are found at once.
      int32_t forced = 0;
      const int32_t listed =
          b_.ListForNode(cand, s_->forced.data(), forced, *before, memo, changedLines);
      before = &memo;
      if (listed >= 0) {
        count = static_cast<uint32_t>(listed);
        if (Terminal({cand, count})) {
          if (first) {
            f.candEnd = candBegin;
            return;
          }
          break;
        }
        if (forced == 0)
          break;
      }
      changedLines = 0;
      for (int32_t i = 0; i < forced; ++i) {
        const Pair& e = s_->forced[i];
        changedLines |= e.Lines();
        Push(e, i > 0);
        s_->keys.push_back(b_.Key());
      }
      f.forced += static_cast<uint32_t>(forced);
    }
    f.candEnd = candBegin + count;
    if (b_.IsClear()) {
      RecordClear();
      f.next = f.candEnd;
    }
  }

  // Undoes the forced erasures and records the node's keys.
  void Finish(const Frame& f) {
    for (uint32_t i = 0; i < f.forced; ++i)
      Pop();
    const ClearStatus d(ClearStatus::SaturatingSub(r_.clearStatus.clearCount, f.clearBefore),
                        ClearStatus::SaturatingSub(r_.clearStatus.nonClearCount, f.deadBefore));
    m_.AddIfAbsent(f.key, d);
    for (size_t i = f.keysBegin; i < s_->keys.size(); ++i)
      m_.AddIfAbsent(s_->keys[i], d);
    s_->keys.resize(f.keysBegin);
  }

  FastBoard& b_;
  Memo& m_;
  std::vector<EraseSearchResult>& p_;
  ClearSearchResultRoot& r_;
  Scratch* s_;
  uint32_t maxPairs_ = 0;
  bool packable_ = true;
  size_t pathed_ = 0;  // erases in force whose paths are in p_
};

}  // namespace pairpath::detail
