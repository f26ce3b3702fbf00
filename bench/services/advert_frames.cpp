// How long the main thread's frames take while our own adverts load and show (their pictures are
// painted on the advert client's worker), and what painting each picture costs, measured once
// per picture in a process of its own:  advert_frames
#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/main_manager.h"
#include "art/advert_pictures.h"
#include "platform/headless_app.h"
#include "scenes/registry.h"
#include "services/reachability.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

template <class F>
double Time(F f) {
  const auto t0 = Clock::now();
  f();
  return Ms(Clock::now() - t0);
}

}  // namespace

int main() {
  using namespace pairpath;
  std::string dir = (std::filesystem::temp_directory_path() / "pairpath-bench-XXXXXX").string();
  if (!mkdtemp(dir.data()))
    return 1;
  setenv("PAIRPATH_DATA_DIR", dir.c_str(), 1);
  services::OverrideReachability(engine::Reachability::ViaLocalAreaNetwork);

  double longest = 0, showing = 0;
  int frames = 0;
  {
    platform::HeadlessApp app(1.0f / 30);
    scenes::RegisterScenes(app.World().Scenes());
    app.LoadScene(0);
    app.Step(1);
    services::AddMobBanner* ads = MainManager::instance->addMobBanner;
    ads->RequestInterstitial();
    // The banner and the card load meanwhile; the frames go on.
    while (
        !(ads->interstitial->IsLoaded() && app.Driver().IsActive("MainManager/Adverts/Banner")) &&
        frames < 10000) {
      longest = std::max(longest, Time([&] { app.Step(1); }));
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The card is painted when shown; the frames go on until it is up.
    const auto asked = std::chrono::steady_clock::now();
    ads->interstitialShow();
    while (!app.Driver().IsActive("MainManager/Adverts/Interstitial") && frames < 20000) {
      longest = std::max(longest, Time([&] { app.Step(1); }));
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    showing =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
  }
  fmt::print("frames while the banner loaded and the card was painted: {}, longest {:.2f} ms\n",
             frames, longest);
  fmt::print("the card came up {:.1f} ms after it was asked for\n", showing);

  // Pictures not painted above, each on first use, as the worker paints them.
  for (art::Promotion p : {art::Promotion::Blocks, art::Promotion::Backgrounds}) {
    const double banner = Time([&] { art::AdvertBanner(p); });
    const double card = Time([&] { art::AdvertCard(p); });
    fmt::print("painting promotion {}: banner {:.1f} ms, card {:.1f} ms\n", static_cast<int>(p),
               banner, card);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
