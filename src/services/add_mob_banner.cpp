#include "services/add_mob_banner.h"

#include "engine/log.h"
#include "services/reachability.h"

namespace pairpath::services {

void AddMobBanner::Start() {
  RequestBanner();
}

void AddMobBanner::OnDestroy() {
  Unsubscribe();
}

void AddMobBanner::RequestBanner() {
  if (!client)
    return;
  banner_ = client->CreateBanner(bannerUnitId, AdSize::Banner, AdPosition::Top);
  if (banner_)
    banner_->LoadAd(AdRequest{});
}

void AddMobBanner::RequestInterstitial() {
  if (!client)
    return;
  // The close and failure handlers set this flag, so an advert that is done with is released
  // before its successor is created.
  if (is_close_interstitial && interstitial)
    interstitial->Destroy();
  // The replaced advert may still report; only the current one is listened to.
  Unsubscribe();
  // A fresh load is under way; should it fail, its own failure starts the wait again.
  StopSequence(retry_);
  interstitial = client->CreateInterstitial(interstitialUnitId);
  request = AdRequest{};
  if (interstitial) {
    interstitial->LoadAd(request);
    closedListener_ = interstitial->OnAdClosed.Connect(
        [this](InterstitialAd* sender, const AdEventArgs& e) { HandleAdClosed(sender, e); });
    failedListener_ = interstitial->OnAdFailedToLoad.Connect(
        [this](InterstitialAd* sender, const AdFailedToLoadEventArgs& e) {
          HandleAdReLoad(sender, e);
        });
  }
  is_close_interstitial = false;
}

void AddMobBanner::interstitialShow() {
  if (interstitial && interstitial->IsLoaded())
    interstitial->Show();
}

bool AddMobBanner::IsInterstitialShowing() const {
  return interstitial && interstitial->IsShowing();
}

bool AddMobBanner::CloseInterstitial() {
  if (!IsInterstitialShowing())
    return false;
  // The closed event replaces the advert: keep this one alive through it.
  std::shared_ptr<InterstitialAd> shown = interstitial;
  shown->Close();
  return true;
}

void AddMobBanner::HandleAdClosed(InterstitialAd* sender, const AdEventArgs&) {
  // An event from an advert that is no longer the current one must not trigger another request.
  if (sender != interstitial.get())
    return;
  is_close_interstitial = true;
  RequestInterstitial();
}

void AddMobBanner::HandleAdReLoad(InterstitialAd* sender, const AdFailedToLoadEventArgs& e) {
  if (sender != interstitial.get())
    return;
  engine::Log::Debugf("interstitial failed to load: {}", e.message);
  is_close_interstitial = true;
  // A wait already running is kept, so repeated failures don't stack up several retries.
  if (!IsRunning(retry_))
    retry_ = StartSequence(WaitForConnection());
}

engine::Sequence AddMobBanner::WaitForConnection() {
  for (;;) {
    // The wait comes before the check, so even an online device does not ask again straight after
    // a failure.
    co_await engine::Wait(retrySeconds);
    if (Online()) {
      retry_ = {};  // this wait ends here; the request must not stop it from inside
      RequestInterstitial();
      co_return;
    }
  }
}

void AddMobBanner::Unsubscribe() {
  if (!interstitial)
    return;
  interstitial->OnAdClosed.Disconnect(closedListener_);
  interstitial->OnAdFailedToLoad.Disconnect(failedListener_);
  closedListener_ = failedListener_ = 0;
}

}  // namespace pairpath::services
