#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "services/ad_network_client.h"

namespace pairpath::services {

// The cross-promotions of pairpath itself that our own client serves, in turn.
enum class OwnAdvert { Mode88, Block77, Shop };
inline constexpr int kOwnAdvertCount = 3;

// Where our own adverts appear, above every screen; the scenes build the views. Its sequences
// also pace the banner.
class OwnAdLayer : public engine::Component {
 public:
  // The strip at the top: replaces what it showed.
  virtual void ShowBanner(OwnAdvert advert) = 0;
  virtual void HideBanner() = 0;
  // Full screen, taking every touch, with a close control visible at once that calls `close`.
  virtual void ShowInterstitial(OwnAdvert advert, std::function<void()> close) = 0;
  virtual void HideInterstitial() = 0;
};

// Our own advert client: no ad network is reached, and it serves only the game's own adverts.
// Like a network's client it loads only while the device is online (else the load fails) and
// raises its events on the main thread a frame later. Unit ids name no account of ours, so any
// id, the empty default included, gets our cross-promotions; the id only labels log lines.
// A released interstitial is gone at once: it raises nothing and takes its view with it.
class OwnAdClient : public AdNetworkClient {
 public:
  explicit OwnAdClient(OwnAdLayer* layer);

  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;

  // While offline the banner looks again every bannerRetrySeconds; once shown, it moves on to
  // the next advert every bannerRefreshSeconds.
  float bannerRetrySeconds = 2;
  float bannerRefreshSeconds = 60;

 private:
  OwnAdvert NextAdvert();

  engine::Ref<OwnAdLayer> layer_;
  int next_ = 0;
};

}  // namespace pairpath::services
