#pragma once

// The clear search, written once for any board and memo that offer the operations below, in
// its two forms: recursive, and with an explicit stack of suspended nodes.
//
// Board: Key(), SearchErasePosiAll(out), Able(), KindCount(posi), CoverSize(cand),
//        EraseMain(e), Reverse(), IsClear().
// Memo:  Key type, Find(key) -> const ClearStatus*, AddIfAbsent(key, status).
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "board/game_util.h"
#include "solver/clear_search_result_root.h"
#include "solver/create_stage_util.h"

namespace pairpath::detail {

template <typename Board, typename Memo>
class SearchCore {
 public:
  using Key = typename Memo::Key;
  using Frame = CreateStageUtil::BasicSublingInfo<Key>;

  SearchCore(Board& board, Memo& memo, std::vector<EraseSearchResult>& path,
             ClearSearchResultRoot& result)
      : b_(board), m_(memo), p_(path), r_(result) {
    // Searches on one thread reuse the frames (and their vectors' capacity) of the last one.
    // A search started from inside another (from an overridden IsActive) gets its own.
    FramePool& pool = Pool();
    if (!pool.inUse) {
      pool.inUse = true;
      frames_ = &pool.frames;
      pooled_ = true;
    } else {
      frames_ = &own_;
    }
  }
  ~SearchCore() {
    if (pooled_)
      Pool().inUse = false;
  }
  SearchCore(const SearchCore&) = delete;
  SearchCore& operator=(const SearchCore&) = delete;

  void RunRecursive() { Node(0); }

  void RunSingle() {
    size_t depth = 0;
    const Entered first = Begin(FrameAt(0));
    if (first == Entered::kRefused)
      return;
    bool looping = first == Entered::kLoop;
    while (true) {
      if (looping) {
        Frame& f = FrameAt(depth);
        bool descended = false;
        while (static_cast<size_t>(f.i_1) < f.eraseS.size()) {
          const EraseSearchResult e = f.eraseS[f.i_1];
          Push(e);
          if (b_.IsClear()) {
            RecordClear();
            Pop();
            ++f.i_1;
            continue;
          }
          ++f.i_1;
          const Entered child = Begin(FrameAt(depth + 1));
          // A refused node ends the whole search where it stands.
          if (child == Entered::kRefused)
            return;
          if (child == Entered::kLoop) {
            ++depth;
            descended = true;
            break;
          }
          Pop();  // the child was a memo hit
        }
        if (descended)
          continue;
        Finish(f);
      }
      if (depth == 0)
        return;
      --depth;
      Pop();
      looping = true;
    }
  }

 private:
  enum class Entered { kRefused, kEnded, kLoop };

  struct FramePool {
    std::deque<Frame> frames;
    bool inUse = false;
  };
  static FramePool& Pool() {
    thread_local FramePool pool;
    return pool;
  }

  Frame& FrameAt(size_t depth) {
    while (frames_->size() <= depth)
      frames_->emplace_back();
    return (*frames_)[depth];
  }

  void Push(const EraseSearchResult& e) {
    p_.push_back(e);
    b_.EraseMain(e);
  }
  void Pop() {
    b_.Reverse();
    p_.pop_back();
  }

  void RecordClear() {
    r_.clearRoot.push_back(p_);
    r_.clearStatus.clearCount = ClearStatus::SaturatingAdd(r_.clearStatus.clearCount, 1);
  }
  void RecordDeadEnd() {
    r_.nonClearRoot.push_back(p_);
    r_.clearStatus.nonClearCount = ClearStatus::SaturatingAdd(r_.clearStatus.nonClearCount, 1);
  }

  // True when the position is closed: a dead end, or a disjoint finish (counted here).
  bool Terminal(std::span<const EraseSearchResult> cand, int32_t able) {
    const int32_t cover = b_.CoverSize(cand);
    if (cand.empty()) {
      RecordDeadEnd();
      return true;
    }
    if (cover < able)
      return false;
    for (const auto& e : cand) {
      Push(e);
      m_.AddIfAbsent(b_.Key(), ClearStatus(1, 0));
    }
    RecordClear();
    for (size_t i = cand.size(); i-- > 0;)
      Pop();
    return true;
  }

  // Steps up to the candidate loop: the stop rule, the memo, the terminal test and the forced
  // erasures. On kLoop, f.eraseS[f.i_1..] are the candidates still to try.
  Entered Begin(Frame& f) {
    if (r_.counter < INT32_MAX)
      ++r_.counter;
    if (!r_.IsActive())
      return Entered::kRefused;
    Key key = b_.Key();
    if (const auto hit = m_.Find(key)) {
      r_.clearStatus.Add(*hit);
      return Entered::kEnded;
    }
    f.hsList.clear();
    f.hsList.push_back(std::move(key));
    f.erasePair.clear();
    f.i_1 = 0;
    auto& cand = f.eraseS;
    b_.SearchErasePosiAll(cand);
    int32_t able = b_.Able();
    f.b_C = r_.clearStatus.clearCount;
    f.b_nonC = r_.clearStatus.nonClearCount;
    if (Terminal(cand, able)) {
      cand.clear();
      return Entered::kLoop;
    }
    while (true) {
      // Each entry is judged on the board as the erasures before it have left it.
      size_t kept = 0;
      const size_t before = cand.size();
      for (size_t i = 0; i < before; ++i) {
        const EraseSearchResult e = cand[i];
        if (b_.KindCount(e.origin) == 2) {
          Push(e);
          f.hsList.push_back(b_.Key());
          f.erasePair.push_back(e);
        } else {
          cand[kept++] = e;
        }
      }
      cand.resize(kept);
      if (kept == before)
        break;
      b_.SearchErasePosiAll(cand);
      able = b_.Able();
      if (Terminal(cand, able))
        break;
    }
    if (b_.IsClear()) {
      RecordClear();
      f.i_1 = static_cast<int32_t>(cand.size());
    }
    return Entered::kLoop;
  }

  // Undo the forced erasures and record the node's keys.
  void Finish(Frame& f) {
    for (size_t i = f.erasePair.size(); i-- > 0;)
      Pop();
    const ClearStatus d(ClearStatus::SaturatingSub(r_.clearStatus.clearCount, f.b_C),
                        ClearStatus::SaturatingSub(r_.clearStatus.nonClearCount, f.b_nonC));
    for (auto& key : f.hsList)
      m_.AddIfAbsent(std::move(key), d);
  }

  void Node(size_t depth) {
    Frame& f = FrameAt(depth);
    if (Begin(f) != Entered::kLoop)
      return;
    for (size_t i = static_cast<size_t>(f.i_1); i < f.eraseS.size(); ++i) {
      const EraseSearchResult e = f.eraseS[i];
      Push(e);
      if (b_.IsClear())
        RecordClear();
      else
        Node(depth + 1);
      Pop();
    }
    Finish(f);
  }

  Board& b_;
  Memo& m_;
  std::vector<EraseSearchResult>& p_;
  ClearSearchResultRoot& r_;
  // One frame per depth, kept for reuse; a deque so that deeper frames never move shallower ones.
  std::deque<Frame>* frames_ = nullptr;
  std::deque<Frame> own_;
  bool pooled_ = false;
};

}  // namespace pairpath::detail
