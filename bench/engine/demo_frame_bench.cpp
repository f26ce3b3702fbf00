// One frame of the demo screen: the engine's step, and the step with drawing through the SDL
// backend at the design resolution (offscreen driver, software renderer).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "platform/headless_app.h"
#include "platform/sdl_app.h"
#include "scenes/registry.h"

namespace {

void UseTempData() {
  static const std::string dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "pairpath-bench-XXXXXX").string();
    // Never run on the player's own data folder.
    if (!mkdtemp(t.data()))
      std::abort();
    return t;
  }();
  setenv("PAIRPATH_DATA_DIR", dir.c_str(), 1);
}

void BM_DemoFrameEngine(benchmark::State& state) {
  UseTempData();
  pairpath::platform::HeadlessApp app(1.0f / 30, 1080, 1920);
  pairpath::scenes::RegisterScenes(app.World().Scenes());
  app.LoadScene("DemoBoot");
  app.Advance(1.0f);
  for (auto _ : state)
    app.Step(1);
}
BENCHMARK(BM_DemoFrameEngine)->Unit(benchmark::kMicrosecond);

void BM_DemoFrameSdl(benchmark::State& state) {
  UseTempData();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::string error;
  auto app = pairpath::platform::SdlApp::Create({w, h, "bench"}, &error);
  if (!app) {
    state.SkipWithError(error.c_str());
    return;
  }
  pairpath::scenes::RegisterScenes(app->World().Scenes());
  app->Driver().LoadScene("DemoBoot");
  app->Driver().Advance(1.0f);
  const bool everyFrame = state.range(2) != 0;
  app->Draw(true);  // textures and text made once, as in play
  for (auto _ : state) {
    app->Driver().Step(1);
    app->Draw(everyFrame);
  }
  state.counters["skipped"] = static_cast<double>(app->Stats().skipped);
}
// Third argument 1: every frame drawn in full, the cost of a frame in which something moves.
BENCHMARK(BM_DemoFrameSdl)
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
