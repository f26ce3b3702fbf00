#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "services/ad_network_client.h"

namespace pairpath::services {

// The advert component of the whole run: a banner at the top of every screen from its first
// frame, and one interstitial kept loading or loaded for the game screen to show after a clear.
// After a failed load it checks every retrySeconds whether the device is online, then asks again.
class AddMobBanner : public engine::Component {
 public:
  bool is_close_interstitial = false;
  std::shared_ptr<InterstitialAd> interstitial;
  AdRequest request;

  // Set by the scene before the component starts.
  std::shared_ptr<AdNetworkClient> client;
  std::string bannerUnitId;
  std::string interstitialUnitId;
  float retrySeconds = 15;

  void RequestBanner();
  void RequestInterstitial();
  void interstitialShow();
  // An interstitial the app draws is on screen (or about to be): the topmost thing, which the
  // back key closes first.
  bool IsInterstitialShowing() const;
  // Closes it; false when none was showing.
  bool CloseInterstitial();
  void HandleAdClosed(InterstitialAd* sender, const AdEventArgs& e);
  void HandleAdReLoad(InterstitialAd* sender, const AdFailedToLoadEventArgs& e);

  bool IsRetrying() const { return IsRunning(retry_); }
  BannerView* Banner() const { return banner_.get(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Sequence WaitForConnection();
  void Unsubscribe();

  std::unique_ptr<BannerView> banner_;
  engine::SequenceHandle retry_;
  int closedListener_ = 0;
  int failedListener_ = 0;
};

}  // namespace pairpath::services
