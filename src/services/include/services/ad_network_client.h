#pragma once

#include <memory>
#include <string>

#include "engine/signal.h"

namespace pairpath::services {

// What the app asks of an ad network, and nothing more: it never reads an advert's result.

// A default request: the network chooses the advert.
struct AdRequest {};

// The network's standard banner (320 × 50 points on a phone), at the top of the screen.
enum class AdSize { Banner };
enum class AdPosition { Top };

struct AdEventArgs {};
struct AdFailedToLoadEventArgs {
  std::string message;  // for the developer log only
};

// Shows its advert once loaded; the app never hides or reloads it.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Destroy() = 0;
};

// A full-screen advert. Events are raised on the main thread, never from inside LoadAd, so a
// handler subscribed after loading starts still hears them; the advert keeps itself alive while
// it raises one, so a handler may drop it.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  // Asked to show and not closed yet. A network's own advert takes the back key itself and says
  // false; an advert drawn by the app says true, so the back key closes it before anything below.
  virtual bool IsShowing() const { return false; }
  // Closes a showing advert as its close control would (raising the closed event).
  virtual void Close() {}
  // Releases the advert; it raises nothing afterwards.
  virtual void Destroy() = 0;

  engine::Signal<InterstitialAd*, const AdEventArgs&> OnAdClosed;
  engine::Signal<InterstitialAd*, const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
};

class AdNetworkClient {
 public:
  virtual ~AdNetworkClient() = default;
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
};

}  // namespace pairpath::services
