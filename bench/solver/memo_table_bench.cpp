// The memo table alone, under the stream of operations a clear search sends it: a depth-first
// walk over positions of a 64-cell play area where a pair of cells goes at each step, which
// asks the table for each child before entering it (the next sibling's slot prefetched), and
// on leaving adds its own key and the keys of the pairs it erased without branching. Different
// orders of the same erasures meet in one position, so most asks are hits, as in the search.
// Counter "nodes/s" is walk nodes per second; the walk itself costs a few hash rounds a node.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "solver/mask_table.h"

namespace pairpath {
namespace {

uint64_t Mix(uint64_t x) {
  x ^= x >> 31;
  x *= 0x7FB5D329728EA185ull;
  x ^= x >> 27;
  x *= 0x81DADEF4BC2DD44Dull;
  return x ^ (x >> 33);
}

constexpr uint64_t kEven = 0x5555555555555555ull;

// Pairs that start open, one in five.
constexpr uint64_t kEdge = 0x0100401004010040ull | 1;

// The pairs (cells 2j and 2j+1, marked at bit 2j) that can go in position s: both cells still
// there, and a neighbouring pair gone or the pair at an edge. Erasures far apart commute, so
// many orders meet in one position.
uint64_t OpenPairs(uint64_t s) {
  const uint64_t present = s & (s >> 1) & kEven;
  return present & (~(present << 2) | ~(present >> 2) | kEdge) & kEven;
}

class Walk {
 public:
  Walk(MaskTable& table, int64_t limit) : t_(table), limit_(limit) {}

  int64_t Run(uint64_t start) {
    if (Count())
      Visit(start);
    return nodes_;
  }

 private:
  bool Count() { return ++nodes_ <= limit_; }

  ClearStatus Visit(uint64_t s) {
    ClearStatus below;
    // Some open pairs, by the position's own draw, go at once without branching, as forced
    // pairs do.
    uint64_t keys[33] = {s};
    int kept = 1;
    const uint64_t q = Mix(s);
    for (uint64_t forced = OpenPairs(s) & q & (q >> 1); forced != 0; forced &= forced - 1) {
      s &= ~(uint64_t{3} << std::countr_zero(forced));
      keys[kept++] = s;
    }
    uint64_t open = OpenPairs(s);
    if (s == 0)
      below = ClearStatus(1, 0);
    else if (open == 0)
      below = ClearStatus(0, 1);
    while (open != 0) {
      const uint64_t child = s & ~(uint64_t{3} << std::countr_zero(open));
      open &= open - 1;
      if (open != 0)
        t_.Prefetch(s & ~(uint64_t{3} << std::countr_zero(open)));
      if (!Count())
        break;
      if (const auto hit = t_.Find(child)) {
        below.Add(*hit);
        ++hits_;
      } else
        below.Add(Visit(child));
    }
    for (int i = 0; i < kept; ++i)
      t_.AddIfAbsent(keys[i], below);
    return below;
  }

  MaskTable& t_;
  int64_t limit_;
  int64_t nodes_ = 0;

 public:
  int64_t hits_ = 0;
};

// Searches of one size, each on a new table as the solver makes one per search.
void Searches(benchmark::State& state) {
  const int64_t limit = state.range(0);
  int64_t nodes = 0;
  int64_t hits = 0;
  int64_t entries = 0;
  uint64_t start = 0;
  for (auto _ : state) {
    MaskTable table;
    Walk walk(table, limit);
    nodes += walk.Run(~uint64_t{0} ^ (Mix(++start) & 0xF0));
    hits += walk.hits_;
    entries += static_cast<int64_t>(table.size());
  }
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  state.counters["hits/node"] = static_cast<double>(hits) / static_cast<double>(nodes);
  state.counters["entries"] =
      benchmark::Counter(static_cast<double>(entries), benchmark::Counter::kAvgIterations);
}
BENCHMARK(Searches)->Arg(100000)->Arg(10000)->Arg(600)->Unit(benchmark::kMicrosecond);

// Small searches, each after a large one: what a big search leaves must not slow them.
void SmallAfterLarge(benchmark::State& state) {
  int64_t nodes = 0;
  uint64_t start = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      MaskTable large;
      Walk(large, 100000).Run(~uint64_t{0} ^ (Mix(++start) & 0xF0));
    }
    state.ResumeTiming();
    for (int i = 0; i < 8; ++i) {
      MaskTable table;
      nodes += Walk(table, 600).Run(~uint64_t{0} ^ (Mix(++start) & 0xF0));
    }
  }
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(SmallAfterLarge)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pairpath

BENCHMARK_MAIN();
