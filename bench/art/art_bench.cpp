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

// The game screen's two largest pictures: painted on a worker for each game screen.
void BM_GameScreenPicture(benchmark::State& state) {
  const bool banner = state.range(0) == 0;
  state.SetLabel(banner ? "clear banner" : "reward rays");
  for (auto _ : state)
    benchmark::DoNotOptimize(banner ? DrawClearBanner() : DrawRewardRays());
}
BENCHMARK(BM_GameScreenPicture)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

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

// What a screen paints now: every background held at the size it shows, on a 540 × 960 screen
// (pixel for pixel) and under a menu scaled to leave the banner's room (stretched: a pixel
// larger), beside the full pictures in the same run.
void BM_AllBackgroundsShownAt(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const int shownW = int(state.range(2)), shownH = int(state.range(3));
  size_t bytes = 0;
  for (auto _ : state)
    for (int i = 0; i < BackgroundCount(); ++i) {
      const auto p = w >= kBackgroundWidth
                         ? DrawBackground(i, w, h, "bg")
                         : DrawBackgroundSampled(i, kBackgroundWidth, kBackgroundHeight, w, h,
                                                 shownW, shownH, "bg");
      bytes = p->rgba.size();
      benchmark::DoNotOptimize(p);
    }
  state.counters["MB_each"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_AllBackgroundsShownAt)
    ->Args({kBackgroundWidth, kBackgroundHeight, kBackgroundWidth, kBackgroundHeight})
    ->Args({540, 960, 540, 960})
    ->Args({496, 881, 495, 880})
    ->Unit(benchmark::kMillisecond);

// The shop's list entries: the thumbnail painting sampled for a 65 × 117 place (stretched).
void BM_AllThumbnailsShownInTheList(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < BackgroundCount(); ++i)
      benchmark::DoNotOptimize(
          DrawBackgroundSampled(i, kThumbnailWidth, kThumbnailHeight, 66, 118, 65, 117, "thumb"));
}
BENCHMARK(BM_AllThumbnailsShownInTheList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
