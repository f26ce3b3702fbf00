// The clear search at its stop rule on random full boards of each grid size: the library
// against the plain transcription, in one run. Counter "nodes/s" is search nodes per second.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <string>
#include <vector>

#include "literal_rule.h"
#include "literal_search.h"
#include "solver/create_stage_util.h"

namespace pairpath {
namespace {

struct Grid {
  Posi size;
  int32_t blocks;
};

constexpr Grid kNormal66{{8, 8}, 0};
constexpr Grid kNormal88{{10, 10}, 0};
constexpr Grid kBlock77{{9, 9}, 4};

enum class Form { kSingle, kRecursive };

template <Form F>
int32_t LibraryNodes(const std::string& stage) {
  GameUtil board(stage);
  std::vector<EraseSearchResult> path;
  HashDictionary memo;
  ClearSearchResultRoot result;
  if constexpr (F == Form::kSingle)
    CreateStageUtil::ClearSearchSingle(board, path, memo, result);
  else
    CreateStageUtil::ClearSearch(board, path, memo, result);
  return result.counter;
}

// The transcription; with cellByCell, on the cell-by-cell connection rule of the board tests
// too, so literal from top to bottom.
template <Form F, bool cellByCell>
int32_t LiteralNodes(const std::string& stage) {
  GameUtil board(stage);
  literal::Sequence path;
  literal::Memo memo;
  literal::Result result;
  if constexpr (cellByCell)
    result.pairSearch = &literal::SearchErasePosiAll;
  if constexpr (F == Form::kSingle)
    literal::ClearSearchSingle(board, path, memo, result);
  else
    literal::ClearSearch(board, path, memo, result);
  return result.counter;
}

// Full boards drawn from fixed seeds. With onlyAtLimit, only those whose search runs into the
// 100000-node limit.
std::vector<std::string> Boards(const Grid& grid, bool onlyAtLimit, int count) {
  std::vector<std::string> boards;
  for (uint64_t seed = 1; static_cast<int>(boards.size()) < count && seed < 5000; ++seed) {
    CreateStageUtil::Seed(seed);
    const std::string stage =
        CreateStageUtil::CreateRandomFullBoard(grid.size, true, grid.blocks).ToString();
    if (!onlyAtLimit || LibraryNodes<Form::kSingle>(stage) >= ClearSearchResultRoot::kCounterLimit)
      boards.push_back(stage);
  }
  return boards;
}

template <int32_t (*Search)(const std::string&)>
void RunOn(benchmark::State& state, const std::vector<std::string>& boards) {
  int64_t nodes = 0;
  for (auto _ : state) {
    for (const auto& stage : boards)
      nodes += Search(stage);
  }
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  state.counters["boards"] = static_cast<double>(boards.size());
}

const std::vector<std::string>& AtLimit88() {
  static const auto boards = Boards(kNormal88, true, 4);
  return boards;
}
const std::vector<std::string>& Random66() {
  static const auto boards = Boards(kNormal66, false, 40);
  return boards;
}
const std::vector<std::string>& Random88() {
  static const auto boards = Boards(kNormal88, false, 20);
  return boards;
}
const std::vector<std::string>& Random77() {
  static const auto boards = Boards(kBlock77, false, 40);
  return boards;
}

// Per grid and form, the library, the transcription and the fully literal transcription side
// by side, on the same boards in the same run.
#define PAIRPATH_SEARCH_BENCH(grid, boards, form)                       \
  void BM_Library_##grid##_##form(benchmark::State& s) {                \
    RunOn<LibraryNodes<Form::k##form>>(s, boards());                    \
  }                                                                     \
  void BM_Literal_##grid##_##form(benchmark::State& s) {                \
    RunOn<LiteralNodes<Form::k##form, false>>(s, boards());             \
  }                                                                     \
  void BM_FullyLiteral_##grid##_##form(benchmark::State& s) {           \
    RunOn<LiteralNodes<Form::k##form, true>>(s, boards());              \
  }                                                                     \
  BENCHMARK(BM_Library_##grid##_##form)->Unit(benchmark::kMillisecond); \
  BENCHMARK(BM_Literal_##grid##_##form)->Unit(benchmark::kMillisecond); \
  BENCHMARK(BM_FullyLiteral_##grid##_##form)->Unit(benchmark::kMillisecond)

PAIRPATH_SEARCH_BENCH(88_AtNodeLimit, AtLimit88, Single);
PAIRPATH_SEARCH_BENCH(88_AtNodeLimit, AtLimit88, Recursive);
PAIRPATH_SEARCH_BENCH(88, Random88, Single);
PAIRPATH_SEARCH_BENCH(88, Random88, Recursive);
PAIRPATH_SEARCH_BENCH(66, Random66, Single);
PAIRPATH_SEARCH_BENCH(66, Random66, Recursive);
PAIRPATH_SEARCH_BENCH(77, Random77, Single);
PAIRPATH_SEARCH_BENCH(77, Random77, Recursive);

}  // namespace
}  // namespace pairpath

BENCHMARK_MAIN();
