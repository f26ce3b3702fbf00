// The game screen's solvability search (the copy of the board and the whole search, as the search
// button runs it in one frame) on full 8×8 boards whose search runs into the 100000-node limit:
// the longest a player's frame can block. Counter "nodes" is the search nodes of one run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/my_game_manager.h"
#include "solver/create_stage_util.h"
#include "stages/stage_data.h"

namespace pairpath {
namespace {

int32_t Nodes(const std::string& stage) {
  GameUtil board(stage);
  std::vector<EraseSearchResult> path;
  HashDictionary memo;
  ClearSearchResultRoot result;
  CreateStageUtil::ClearSearch(board, path, memo, result);
  return result.counter;
}

// Start positions of the 8×8 table, then random full boards, that reach the limit.
const std::vector<std::string>& AtLimit() {
  static const std::vector<std::string> boards = [] {
    std::vector<std::string> out;
    for (const std::string& stage : StageData::BigData())
      if (out.size() < 4 && Nodes(stage) >= ClearSearchResultRoot::kCounterLimit)
        out.push_back(stage);
    for (uint64_t seed = 1; out.size() < 8 && seed < 2000; ++seed) {
      CreateStageUtil::Seed(seed);
      const std::string stage = CreateStageUtil::CreateRandomFullBoard({10, 10}, true).ToString();
      if (Nodes(stage) >= ClearSearchResultRoot::kCounterLimit)
        out.push_back(stage);
    }
    return out;
  }();
  return boards;
}

void BM_SearchAtNodeLimit88(benchmark::State& state) {
  const auto& boards = AtLimit();
  size_t i = 0;
  for (auto _ : state) {
    const auto found = MyGameManager::RunSearch(boards[i++ % boards.size()]);
    benchmark::DoNotOptimize(found);
  }
  state.counters["boards"] = static_cast<double>(boards.size());
  state.counters["nodes"] = static_cast<double>(Nodes(boards.front()));
}
BENCHMARK(BM_SearchAtNodeLimit88)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pairpath
