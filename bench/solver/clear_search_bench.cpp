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

int32_t LibraryNodes(const std::string& stage) {
  GameUtil board(stage);
  std::vector<EraseSearchResult> path;
  HashDictionary memo;
  ClearSearchResultRoot result;
  CreateStageUtil::ClearSearchSingle(board, path, memo, result);
  return result.counter;
}

int32_t LiteralNodes(const std::string& stage) {
  GameUtil board(stage);
  literal::Sequence path;
  literal::Memo memo;
  literal::Result result;
  literal::ClearSearchSingle(board, path, memo, result);
  return result.counter;
}

// The transcription on the cell-by-cell connection rule: literal from top to bottom.
int32_t FullyLiteralNodes(const std::string& stage) {
  GameUtil board(stage);
  literal::Sequence path;
  literal::Memo memo;
  literal::Result result;
  result.pairSearch = &literal::SearchErasePosiAll;
  literal::ClearSearchSingle(board, path, memo, result);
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
    if (!onlyAtLimit || LibraryNodes(stage) >= ClearSearchResultRoot::kCounterLimit)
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

void BM_Library_88_AtNodeLimit(benchmark::State& s) {
  RunOn<LibraryNodes>(s, AtLimit88());
}
void BM_Literal_88_AtNodeLimit(benchmark::State& s) {
  RunOn<LiteralNodes>(s, AtLimit88());
}
void BM_FullyLiteral_88_AtNodeLimit(benchmark::State& s) {
  RunOn<FullyLiteralNodes>(s, AtLimit88());
}
void BM_Library_88(benchmark::State& s) {
  RunOn<LibraryNodes>(s, Random88());
}
void BM_Literal_88(benchmark::State& s) {
  RunOn<LiteralNodes>(s, Random88());
}
void BM_FullyLiteral_88(benchmark::State& s) {
  RunOn<FullyLiteralNodes>(s, Random88());
}
void BM_Library_66(benchmark::State& s) {
  RunOn<LibraryNodes>(s, Random66());
}
void BM_Literal_66(benchmark::State& s) {
  RunOn<LiteralNodes>(s, Random66());
}
void BM_FullyLiteral_66(benchmark::State& s) {
  RunOn<FullyLiteralNodes>(s, Random66());
}
void BM_Library_77(benchmark::State& s) {
  RunOn<LibraryNodes>(s, Random77());
}
void BM_Literal_77(benchmark::State& s) {
  RunOn<LiteralNodes>(s, Random77());
}
void BM_FullyLiteral_77(benchmark::State& s) {
  RunOn<FullyLiteralNodes>(s, Random77());
}

BENCHMARK(BM_Library_88_AtNodeLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Literal_88_AtNodeLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullyLiteral_88_AtNodeLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Library_88)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Literal_88)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullyLiteral_88)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Library_66)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Literal_66)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullyLiteral_66)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Library_77)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Literal_77)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullyLiteral_77)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pairpath

BENCHMARK_MAIN();
