#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/component.h"
#include "engine/main_thread_queue.h"
#include "engine/object.h"
#include "engine/picture.h"
#include "services/ad_network_client.h"

namespace pairpath::services {

// The cross-promotions of pairpath itself that our own client serves, in turn.
enum class OwnAdvert { Mode88, Block77, Shop };
inline constexpr int kOwnAdvertCount = 3;

// Where our own adverts appear, above every screen; the scenes build the views. Its sequences
// also pace the banner.
class OwnAdLayer : public engine::Component {
 public:
  // The strip at the top: replaces what it showed. `picture` is the one the client painted.
  virtual void ShowBanner(OwnAdvert advert, engine::PictureRef picture) = 0;
  virtual void HideBanner() = 0;
  // Full screen, taking every touch, with a close control visible at once that calls `close`.
  // The layer holds `picture` only until the advert is hidden.
  virtual void ShowInterstitial(OwnAdvert advert, engine::PictureRef picture,
                                std::function<void()> close) = 0;
  virtual void HideInterstitial() = 0;
};

// Our own advert client: no ad network is reached, and it serves only the game's own adverts.
// Like a network's client it loads only while the device is online (else the load fails) and
// raises its events on the main thread, never inside LoadAd. Unit ids name no account of ours,
// so any id, the empty default included, gets our cross-promotions; the id only labels log lines.
// A released interstitial is gone at once: it raises nothing and takes its view with it.
//
// Pictures are painted on the client's own worker thread and come back through the main-thread
// queue: a banner's when it loads, an interstitial's card when it is shown (a card is 4 MB, and a
// loaded interstitial may wait a whole stage), so the card comes on screen a frame or two after
// Show. `paint` must only make the picture, never touch the engine's objects.
class OwnAdClient : public AdNetworkClient, public std::enable_shared_from_this<OwnAdClient> {
 public:
  using Paint = std::function<engine::PictureRef(OwnAdvert advert, bool card)>;
  OwnAdClient(OwnAdLayer* layer, Paint paint);
  // Waits for the picture being painted, if any.
  ~OwnAdClient() override;
  OwnAdClient(const OwnAdClient&) = delete;
  OwnAdClient& operator=(const OwnAdClient&) = delete;

  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;

  // While offline the banner looks again every bannerRetrySeconds; once shown, it moves on to
  // the next advert every bannerRefreshSeconds.
  float bannerRetrySeconds = 2;
  float bannerRefreshSeconds = 60;

  // Paints on the worker, then hands the picture to `done` on the main thread (unless the layer
  // has gone).
  using Painted = std::function<void(engine::PictureRef)>;
  void Prepare(OwnAdvert advert, bool card, Painted done);

 private:
  OwnAdvert NextAdvert();
  void Work();

  engine::Ref<OwnAdLayer> layer_;
  std::weak_ptr<void> layerToken_;  // the only part of the layer the worker reads
  std::shared_ptr<engine::MainThreadQueue> mainThread_;
  Paint paint_;
  int next_ = 0;

  struct Job {
    OwnAdvert advert;
    bool card;
    Painted done;
    engine::MainThreadQueue::Promise promise;  // kept once the picture is posted
  };
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace pairpath::services
