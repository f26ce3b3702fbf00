#include "scenes/advert_tour.h"

#include <chrono>
#include <thread>

#include "app/main_manager.h"
#include "services/reachability.h"

namespace pairpath::scenes {

namespace {

bool GoOnline(engine::Driver&, std::string&) {
  services::OverrideReachability(engine::Reachability::ViaLocalAreaNetwork);
  return true;
}

// As after a clear: an advert loading since the stage began, then shown.
bool ShowInterstitial(engine::Driver& d, std::string& error) {
  services::AddMobBanner* ads =
      MainManager::instance ? MainManager::instance->addMobBanner : nullptr;
  if (!ads) {
    error = "no advert component";
    return false;
  }
  ads->RequestInterstitial();
  // A few frames of real time are enough for it to load.
  for (int i = 0; i < 2000 && !ads->interstitial->IsLoaded(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    d.Step(1);
  }
  ads->interstitialShow();
  // The card is painted when shown, on the worker too.
  for (int i = 0; i < 2000 && !d.IsActive("MainManager/Adverts/Interstitial"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    d.Step(1);
  }
  if (!d.IsActive("MainManager/Adverts/Interstitial")) {
    error = "the interstitial did not show";
    return false;
  }
  return true;
}

bool CloseAndGoBack(engine::Driver& d, std::string& error) {
  if (!d.Tap("MainManager/Adverts/Interstitial/Card/Close")) {
    error = d.LastError();
    return false;
  }
  services::OverrideReachability(std::nullopt);
  return true;
}

}  // namespace

void AdvertSteps(std::vector<TourStep>& steps) {
  steps.push_back(
      {"stages", "banner", GoOnline, 2.5f, "StageSelect", "MainManager/Adverts/Banner"});
  steps.push_back({"stages", "interstitial", ShowInterstitial, 0.3f, "StageSelect",
                   "MainManager/Adverts/Interstitial/Card/Close"});
  steps.push_back({"stages", "interstitial-closed", CloseAndGoBack, 0.3f, "StageSelect",
                   "MainManager/Adverts/Banner"});
}

}  // namespace pairpath::scenes
