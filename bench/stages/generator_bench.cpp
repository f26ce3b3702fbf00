// A generator run of each mode on one thread, as content regeneration runs it, with every step
// that could become the best scored in full ("exact") and with the steps that cannot change
// the output cut short ("cut"); and the random full boards every attempt starts from.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "solver/create_stage_util.h"
#include "stages/create_stage_manager.h"
#include "stages/text_manager.h"

namespace pairpath {
namespace {

// Attempts per mode: a few hundred milliseconds of work each, seeds of the shipped content.
struct Run {
  GameMode mode;
  int32_t attempts;
  uint64_t seed;
};
constexpr Run kNormal66{GameMode::normal66, 300, 6601};
constexpr Run kBlock77{GameMode::block77, 200, 7701};
constexpr Run kNormal88{GameMode::normal88, 12, 8801};

void Generator(benchmark::State& state, Run run, bool exactBest) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("pairpath-generator-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TextManager::SetDataPath(dir);
  GeneratorSettings s = GeneratorSettings::ForMode(run.mode);
  s.createMax = run.attempts;
  s.seed = run.seed;
  s.exactBest = exactBest;
  int64_t written = 0;
  for (auto _ : state) {
    std::filesystem::remove(dir / "StageData.txt");
    std::atomic<bool> stop{false};
    written += CreateStageManager(s).Coro(stop, {});
  }
  std::filesystem::remove_all(dir);
  state.counters["written"] =
      benchmark::Counter(static_cast<double>(written), benchmark::Counter::kAvgIterations);
  state.counters["attempts/s"] = benchmark::Counter(static_cast<double>(run.attempts),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(Generator, normal66_exact, kNormal66, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Generator, normal66_cut, kNormal66, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Generator, block77_exact, kBlock77, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Generator, block77_cut, kBlock77, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Generator, normal88_exact, kNormal88, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Generator, normal88_cut, kNormal88, false)->Unit(benchmark::kMillisecond);

void RandomFullBoard(benchmark::State& state, Posi size, int32_t blockPairs) {
  CreateStageUtil::Seed(1);
  for (auto _ : state) {
    GameUtil board = CreateStageUtil::CreateRandomFullBoard(size, true, blockPairs);
    benchmark::DoNotOptimize(board.Cells().data());
  }
}
BENCHMARK_CAPTURE(RandomFullBoard, 8x8, Posi(8, 8), 0);
BENCHMARK_CAPTURE(RandomFullBoard, 9x9_blocks, Posi(9, 9), 3);
BENCHMARK_CAPTURE(RandomFullBoard, 10x10, Posi(10, 10), 0);

}  // namespace
}  // namespace pairpath
