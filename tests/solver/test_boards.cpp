/*
 * Runs two implementations of a search on copies of the same board and gathers what each leaves
 * behind into an Outcome, to be compared with == or folded into a 64-bit digest. RunLibrary and
 * RunLiteral share the copying and the capture of board, lists, log and path; each then converts
 * its own result and memo to the common form. Order counts in every list, so both conversions must
 * keep the same order.
 */
#include "test_boards.h"

#include <fmt/format.h>
#include <algorithm>
#include <random>

namespace pairpath::testing {

namespace {

std::vector<EraseSearchResult> LogResults(const GameUtil& board) {
  std::vector<EraseSearchResult> out;
  for (const auto& record : board.log())
    out.push_back(record.eraseSearchResult());
  return out;
}

}  // namespace

// Reseeds the calling thread's CreateStageUtil source and leaves it advanced, so later draws on
// that thread follow from this seed.
GameUtil PartErasedBoard(Posi size, int32_t blockCount, uint64_t seed, int erases, int undos) {
  CreateStageUtil::Seed(seed);
  GameUtil board = CreateStageUtil::CreateRandomFullBoard(size, true, blockCount);
  // A separate engine keeps the picking from using up draws of the board's source. Its raw output
  // is reduced with % because the standard fixes the engine's numbers but not those of its
  // distributions.
  std::mt19937_64 pick(seed * 7919 + 17);
  int done = 0;
  for (; done < erases; ++done) {
    const auto pairs = board.SearchErasePosiAll();
    if (pairs.empty())
      break;
    board.EraseMain(pairs[pick() % pairs.size()]);
  }
  // Never undoes more than was erased: if the board got stuck after 6 erases, asking for 8 undos
  // calls Reverse 6 times.
  for (int i = 0; i < undos && i < done; ++i)
    board.Reverse();
  return board;
}

// A copy that keeps the source's kind list order, log included.
static GameUtil Clone(const GameUtil& board) {
  GameUtil copy = board;
  return copy;
}

static Outcome Collect(const GameUtil& board, const std::vector<EraseSearchResult>& path) {
  Outcome o;
  o.board = board.ToString();
  o.typeSet = board.typeSet();
  o.log = LogResults(board);
  o.path = path;
  return o;
}

Outcome RunLibrary(const GameUtil& source, Form form, bool stopAtFirst) {
  GameUtil board = Clone(source);
  std::vector<EraseSearchResult> path;
  HashDictionary memo;
  ClearSearchResultRoot plain;
  ClearRandomSearchResultRoot first;
  // Both arms are lvalues, so this binds to the chosen object itself without slicing, and the
  // derived class's stop rule stays in force.
  ClearSearchResultRoot& result = stopAtFirst ? first : plain;
  if (form == Form::kRecursive)
    CreateStageUtil::ClearSearch(board, path, memo, result);
  else
    CreateStageUtil::ClearSearchSingle(board, path, memo, result);
  Outcome o = Collect(board, path);
  o.clearRoot = result.clearRoot.ToVector();
  o.nonClearRoot = result.nonClearRoot.ToVector();
  o.clearCount = result.clearStatus.clearCount;
  o.nonClearCount = result.clearStatus.nonClearCount;
  o.counter = result.counter;
  // Not sorted here: a match with RunLiteral, which sorts by key, depends on Entries() giving key
  // order.
  for (const auto& [key, status] : memo.Entries())
    o.memo.push_back({key, {status.clearCount, status.nonClearCount}});
  return o;
}

Outcome RunLiteral(const GameUtil& source, Form form, bool stopAtFirst) {
  GameUtil board = Clone(source);
  literal::Sequence path;
  literal::Memo memo;
  literal::Result result;
  result.stopAtFirst = stopAtFirst;
  if (form == Form::kRecursive)
    literal::ClearSearch(board, path, memo, result);
  else
    literal::ClearSearchSingle(board, path, memo, result);
  Outcome o = Collect(board, path);
  o.clearRoot = result.clearRoot;
  o.nonClearRoot = result.nonClearRoot;
  o.clearCount = result.clearStatus.clearCount;
  o.nonClearCount = result.clearStatus.nonClearCount;
  o.counter = result.counter;
  o.memo.assign(memo.begin(), memo.end());
  std::sort(o.memo.begin(), o.memo.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return o;
}

// Needs at least one row, and takes the first row's length as the width. Rows {0,0} and {1,1} give
// "2|2|0,0,1,1".
GameUtil BoardFromRows(const std::vector<std::vector<int32_t>>& rows) {
  std::string cells;
  for (const auto& row : rows) {
    for (int32_t v : row) {
      if (!cells.empty())
        cells += ',';
      cells += std::to_string(v);
    }
  }
  return GameUtil(fmt::format("{}|{}|{}", rows.size(), rows.front().size(), cells));
}

std::string Describe(const Outcome& o) {
  return fmt::format("clear {} (recorded {}), dead ends {} (recorded {}), counter {}, memo {}",
                     o.clearCount, o.clearRoot.size(), o.nonClearCount, o.nonClearRoot.size(),
                     o.counter, o.memo.size());
}

namespace {

class Fnv {
 public:
  void Add(std::string_view text) {
    for (unsigned char c : text) {
      hash_ ^= c;
      hash_ *= 0x100000001b3ull;
    }
    // A separator, so that "1" "23" and "12" "3" differ.
    hash_ ^= 0xff;
    hash_ *= 0x100000001b3ull;
  }
  // Numbers go in as decimal text, so the digest does not depend on integer width or byte order.
  void Add(int64_t n) { Add(std::to_string(n)); }
  void Add(Posi p) {
    Add(p.y);
    Add(p.x);
  }
  void Add(const EraseSearchResult& e) {
    Add(e.origin);
    Add(e.target);
    // The bend count goes in before the bends, so bend coordinates cannot be mistaken for the next
    // pair's cells.
    Add(e.root.size());
    for (Posi p : e.root)
      Add(p);
  }
  void Add(const literal::Sequence& sequence) {
    Add(static_cast<int64_t>(sequence.size()));
    for (const auto& e : sequence)
      Add(e);
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t Digest(const Outcome& o) {
  Fnv h;
  for (const auto* list : {&o.clearRoot, &o.nonClearRoot}) {
    h.Add(static_cast<int64_t>(list->size()));
    for (const auto& sequence : *list)
      h.Add(sequence);
  }
  h.Add(o.clearCount);
  h.Add(o.nonClearCount);
  h.Add(o.counter);
  h.Add(static_cast<int64_t>(o.memo.size()));
  for (const auto& [key, status] : o.memo) {
    h.Add(key);
    h.Add(status.clearCount);
    h.Add(status.nonClearCount);
  }
  h.Add(o.board);
  // Positions are added in list order, so boards with equal cells but differently ordered lists
  // are told apart.
  for (const auto& list : o.typeSet) {
    h.Add(static_cast<int64_t>(list.size()));
    for (Posi p : list)
      h.Add(p);
  }
  h.Add(o.log);
  h.Add(o.path);
  return h.value();
}

std::string SequenceText(const literal::Sequence& sequence) {
  std::string out;
  for (const auto& e : sequence) {
    if (!out.empty())
      out += ' ';
    out += e.ToHash();
  }
  return out;
}

}  // namespace pairpath::testing
