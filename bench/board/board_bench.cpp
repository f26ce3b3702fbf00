// SearchErasePosiAll, literal rule against the library, on the three grid sizes.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "board/game_util.h"
#include "literal_rule.h"
#include "random_boards.h"

namespace pairpath {
namespace {

using testing::BoardRecipe;

// Many boards per case, cycled, so that no single layout is learnt by the branch predictor.
std::vector<GameUtil> Boards(const BoardRecipe& recipe) {
  // The fixed seed restarts the same random sequence on each call, so the Literal and Library
  // cases of one recipe are timed on boards drawn alike.
  std::mt19937 rng(12345);
  std::vector<GameUtil> boards;
  for (int i = 0; i < 64; ++i)
    boards.push_back(testing::RandomBoard(recipe, rng));
  return boards;
}

// The Full and Part recipes of a size differ only in emptied and playErases, so their timings can
// be set side by side.
const BoardRecipe k8Full{.size = 8};
const BoardRecipe k8Part{.size = 8, .emptied = 0.5, .playErases = true};
const BoardRecipe k10Full{.size = 10};
const BoardRecipe k10Part{.size = 10, .emptied = 0.5, .playErases = true};
const BoardRecipe k9Full{.size = 9, .blocks = 6};
const BoardRecipe k9Part{.size = 9, .blocks = 6, .emptied = 0.5, .playErases = true};

void Library(benchmark::State& state, const BoardRecipe& recipe) {
  const auto boards = Boards(recipe);
  // Kept outside the loop and handed in for each search, so its storage can be reused; Literal
  // receives a new vector each time, and that cost counts in its timing.
  std::vector<EraseSearchResult> out;
  size_t i = 0, found = 0;
  for (auto _ : state) {
    boards[i].SearchErasePosiAll(out);
    found += out.size();
    benchmark::DoNotOptimize(out.data());
    i = (i + 1) % boards.size();
  }
  // Mean pairs per search. A run can stop mid-cycle: after 100 iterations, boards 0 to 35 have
  // counted twice and 36 to 63 once, so the two rules' means may differ slightly even when they
  // agree on each board.
  state.counters["pairs"] =
      benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}

void Literal(benchmark::State& state, const BoardRecipe& recipe) {
  const auto boards = Boards(recipe);
  size_t i = 0, found = 0;
  for (auto _ : state) {
    const auto out = literal::SearchErasePosiAll(boards[i]);
    found += out.size();
    benchmark::DoNotOptimize(out.data());
    i = (i + 1) % boards.size();
  }
  state.counters["pairs"] =
      benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}

void Copy(benchmark::State& state, const BoardRecipe& recipe) {
  // What the solver pays per node around the search: hash, count, erase, undo, clear test.
  auto boards = Boards(recipe);
  std::vector<EraseSearchResult> out;
  size_t i = 0;
  for (auto _ : state) {
    GameUtil& b = boards[i];
    b.SearchErasePosiAll(out);
    benchmark::DoNotOptimize(b.ToHash());
    benchmark::DoNotOptimize(b.GetAbleCount());
    // A board without a pair skips the erase, as front() needs a non-empty vector.
    if (!out.empty()) {
      b.EraseMain(out.front());
      benchmark::DoNotOptimize(b.IsClear());
      // The same board comes round again 64 iterations later, so the erase must be taken back for
      // it to start from the same position.
      b.Reverse();
    }
    i = (i + 1) % boards.size();
  }
}

BENCHMARK_CAPTURE(Literal, 8x8_full, k8Full);
BENCHMARK_CAPTURE(Library, 8x8_full, k8Full);
BENCHMARK_CAPTURE(Literal, 8x8_part, k8Part);
BENCHMARK_CAPTURE(Library, 8x8_part, k8Part);
BENCHMARK_CAPTURE(Literal, 10x10_full, k10Full);
BENCHMARK_CAPTURE(Library, 10x10_full, k10Full);
BENCHMARK_CAPTURE(Literal, 10x10_part, k10Part);
BENCHMARK_CAPTURE(Library, 10x10_part, k10Part);
BENCHMARK_CAPTURE(Literal, 9x9_blocks_full, k9Full);
BENCHMARK_CAPTURE(Library, 9x9_blocks_full, k9Full);
BENCHMARK_CAPTURE(Literal, 9x9_blocks_part, k9Part);
BENCHMARK_CAPTURE(Library, 9x9_blocks_part, k9Part);
BENCHMARK_CAPTURE(Copy, node_10x10_part, k10Part);

}  // namespace
}  // namespace pairpath
