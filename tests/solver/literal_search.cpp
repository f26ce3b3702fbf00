/*
 * Depth-first search over the erase orders of a board, recording the orders that clear it and
 * those that get stuck, once as a recursion and once with its own stack. Both forms enter a
 * position through Prepare, which lists the pairs and plays the forced erases, then try the
 * remaining candidates in order and leave through Finish. All levels share one board, path, memo
 * and result, so each erase is paired with a Reverse and a pop of the path, except when the single
 * form stops early.
 */
#include "literal_search.h"

#include <set>
#include <utility>

namespace pairpath::literal {

namespace {

// Ends a position that needs no branching. A tile met twice empties the set, so its size is either
// twice the number of pairs or zero. With able at 4, two separate pairs give 4 and are erased in
// one go, while two pairs sharing a tile give 0 and return false. The whole finish counts as one
// clear order.
bool Terminal(GameUtil& b, Sequence& p, Memo& m, Result& r, const Sequence& cand, int32_t able) {
  std::set<std::pair<int32_t, int32_t>> seen;
  for (const auto& e : cand) {
    if (!seen.insert({e.origin.y, e.origin.x}).second) {
      seen.clear();
      break;
    }
    if (!seen.insert({e.target.y, e.target.x}).second) {
      seen.clear();
      break;
    }
  }
  if (cand.empty()) {
    r.nonClearRoot.push_back(p);
    r.clearStatus.nonClearCount += 1;
    return true;
  }
  if (static_cast<int32_t>(seen.size()) < able)
    return false;
  for (const auto& e : cand) {
    p.push_back(e);
    b.EraseMain(e);
    const std::string key = b.ToHash();
    if (!m.contains(key))
      m.emplace(key, Status{1, 0});
  }
  r.clearRoot.push_back(p);
  r.clearStatus.clearCount += 1;
  for (size_t i = cand.size(); i-- > 0;) {
    b.Reverse();
    p.pop_back();
  }
  return true;
}

size_t KindListSize(const GameUtil& b, Posi at) {
  return b.typeSet()[b.At(at)].size();
}

// Steps 3 to 6.4 of a node: returns the candidates left for step 6.5 and whether to run it.
Sequence Pairs(const GameUtil& b, const Result& r) {
  return r.pairSearch ? r.pairSearch(b) : b.SearchErasePosiAll();
}

struct Prepared {
  // The node's own position comes first, then the one after each forced erase; Finish stores the
  // same counts for them all.
  std::vector<std::string> keys;
  Sequence cand;
  Sequence forced;
  Status before;
  // Set only when the first Terminal check ends the node, before any forced erase, so Finish then
  // has nothing to undo.
  bool closed = false;
};

Prepared Prepare(GameUtil& b, Sequence& p, Memo& m, Result& r, std::string key) {
  Prepared n;
  n.keys.push_back(std::move(key));
  n.cand = Pairs(b, r);
  int32_t able = b.GetAbleCount();
  n.before = r.clearStatus;
  if (Terminal(b, p, m, r, n.cand, able)) {
    n.closed = true;
    return n;
  }
  while (true) {
    int k = 0;
    size_t i = 0;
    while (i < n.cand.size()) {
      const EraseSearchResult e = n.cand[i];
      // The last two tiles of a kind can only go with each other, so erasing them now gives up no
      // alternative. The index stays put because the next pair moves into this slot.
      if (KindListSize(b, e.origin) == 2) {
        p.push_back(e);
        b.EraseMain(e);
        n.keys.push_back(b.ToHash());
        n.forced.push_back(e);
        n.cand.erase(n.cand.begin() + static_cast<std::ptrdiff_t>(i));
        ++k;
      } else {
        ++i;
      }
    }
    if (k == 0)
      break;
    n.cand = Pairs(b, r);
    able = b.GetAbleCount();
    if (Terminal(b, p, m, r, n.cand, able))
      break;
  }
  return n;
}

void Finish(GameUtil& b, Sequence& p, Memo& m, Result& r, const Prepared& n) {
  if (!n.closed) {
    for (size_t i = n.forced.size(); i-- > 0;) {
      b.Reverse();
      p.pop_back();
    }
  }
  // The totals run over the whole search, so a position's own share is the difference: 10 clear
  // orders on entry and 13 now store 3.
  const Status d{r.clearStatus.clearCount - n.before.clearCount,
                 r.clearStatus.nonClearCount - n.before.nonClearCount};
  for (const auto& key : n.keys) {
    if (!m.contains(key))
      m.emplace(key, d);
  }
}

void RecordClear(Sequence& p, Result& r) {
  r.clearRoot.push_back(p);
  r.clearStatus.clearCount += 1;
}

void Node(GameUtil& b, Sequence& p, Memo& m, Result& r) {
  // Counted before the stop check, so a refused node counts too, and callers that go on with their
  // candidates raise the counter further.
  r.counter += 1;
  if (!r.IsActive())
    return;
  std::string key = b.ToHash();
  if (auto it = m.find(key); it != m.end()) {
    r.clearStatus.clearCount += it->second.clearCount;
    r.clearStatus.nonClearCount += it->second.nonClearCount;
    return;
  }
  Prepared n = Prepare(b, p, m, r, std::move(key));
  if (!n.closed) {
    if (b.IsClear()) {
      RecordClear(p, r);
    } else {
      for (const auto& e : n.cand) {
        p.push_back(e);
        b.EraseMain(e);
        if (b.IsClear())
          RecordClear(p, r);
        else
          Node(b, p, m, r);
        b.Reverse();
        p.pop_back();
      }
    }
  }
  Finish(b, p, m, r, n);
}

}  // namespace

void ClearSearch(GameUtil& board, Sequence& path, Memo& memo, Result& result) {
  Node(board, path, memo, result);
}

void ClearSearchSingle(GameUtil& board, Sequence& path, Memo& memo, Result& result) {
  struct Suspended {
    Prepared node;
    size_t next = 0;
  };
  std::vector<Suspended> stack;
  Prepared current;
  size_t i = 0;

  // Enters a node; returns false when the stop rule refused it.
  auto enter = [&]() -> int {
    result.counter += 1;
    if (!result.IsActive())
      return -1;
    std::string key = board.ToHash();
    if (auto it = memo.find(key); it != memo.end()) {
      result.clearStatus.clearCount += it->second.clearCount;
      result.clearStatus.nonClearCount += it->second.nonClearCount;
      return 0;  // ended at once
    }
    current = Prepare(board, path, memo, result, std::move(key));
    i = 0;
    if (!current.closed && board.IsClear()) {
      RecordClear(path, result);
      i = current.cand.size();
    }
    return 1;  // has a candidate loop (possibly empty)
  };

  int state = enter();
  if (state < 0)
    return;
  while (true) {
    if (state == 1) {
      bool descended = false;
      if (!current.closed) {
        while (i < current.cand.size()) {
          const EraseSearchResult e = current.cand[i];
          path.push_back(e);
          board.EraseMain(e);
          if (board.IsClear()) {
            RecordClear(path, result);
            board.Reverse();
            path.pop_back();
            ++i;
            continue;
          }
          stack.push_back({std::move(current), i + 1});
          state = enter();
          // Stopping here skips the undoing: board and path stay where the search stood, and the
          // suspended nodes store nothing in the memo.
          if (state < 0)
            return;
          descended = true;
          break;
        }
      }
      if (descended)
        continue;
      Finish(board, path, memo, result, current);
    }
    // The current node has ended.
    if (stack.empty())
      return;
    Suspended top = std::move(stack.back());
    stack.pop_back();
    // Takes back the erase that led into the ended child before its parent goes on with the next
    // candidate.
    board.Reverse();
    path.pop_back();
    current = std::move(top.node);
    i = top.next;
    state = 1;
  }
}

}  // namespace pairpath::literal
