// Painting the pictures from nothing, as a first start does: every tile face and every
// background at the design size, on the calling thread.
#include <benchmark/benchmark.h>

#include "art/backgrounds.h"
#include "art/pictures.h"
#include "drawing.h"

namespace {

using namespace pairpath::art;

void BM_AllFacesAndBackgrounds(benchmark::State& state) {
  for (auto _ : state) {
    for (int kind = 1; kind <= kTileKinds; ++kind)
      benchmark::DoNotOptimize(DrawTileFace(kind));
    for (int i = 0; i < BackgroundCount(); ++i)
      benchmark::DoNotOptimize(DrawBackground(i, kBackgroundWidth, kBackgroundHeight, "bg"));
  }
}
BENCHMARK(BM_AllFacesAndBackgrounds)->Unit(benchmark::kMillisecond);

void BM_AllFaces(benchmark::State& state) {
  for (auto _ : state)
    for (int kind = 1; kind <= kTileKinds; ++kind)
      benchmark::DoNotOptimize(DrawTileFace(kind));
}
BENCHMARK(BM_AllFaces)->Unit(benchmark::kMillisecond);

void BM_Background(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(DrawBackground(index, kBackgroundWidth, kBackgroundHeight, "bg"));
  state.SetLabel(std::string(BackgroundName(index, false)));
}
BENCHMARK(BM_Background)->DenseRange(0, 12)->Unit(benchmark::kMillisecond);

void BM_AllThumbnails(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < BackgroundCount(); ++i)
      benchmark::DoNotOptimize(DrawBackground(i, kThumbnailWidth, kThumbnailHeight, "thumb"));
}
BENCHMARK(BM_AllThumbnails)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
