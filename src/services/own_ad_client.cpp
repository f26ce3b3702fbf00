#include "services/own_ad_client.h"

#include "engine/log.h"
#include "engine/world.h"
#include "services/reachability.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define PAIRPATH_NO_THREADS 1
#endif

namespace pairpath::services {

namespace {

class OwnBanner : public BannerView {
 public:
  OwnBanner(engine::Ref<OwnAdLayer> layer, std::weak_ptr<OwnAdClient> client, float retry,
            float refresh)
      : layer_(layer), client_(std::move(client)), retry_(retry), refresh_(refresh) {}
  ~OwnBanner() override { Destroy(); }

  void LoadAd(const AdRequest&) override {
    OwnAdLayer* layer = layer_.get();
    if (!layer || destroyed_ || loop_.Valid())
      return;
    loop_ = layer->StartSequence(Run(layer));
  }

  void Destroy() override {
    if (destroyed_)
      return;
    destroyed_ = true;
    if (OwnAdLayer* layer = layer_.get()) {
      layer->StopSequence(loop_);
      layer->HideBanner();
    }
  }

 private:
  // Stops with the layer, or when Destroy stops it; `this` outlives it either way.
  engine::Sequence Run(OwnAdLayer* layer) {
    bool showing = false;
    for (;;) {
      if (Online()) {
        const auto advert = static_cast<OwnAdvert>(turn_);
        turn_ = (turn_ + 1) % kOwnAdvertCount;
        painted_->reset();
        if (auto client = client_.lock())
          client->Prepare(
              advert, false,
              [painted = std::weak_ptr<engine::PictureRef>(painted_)](engine::PictureRef picture) {
                if (auto p = painted.lock())
                  *p = picture ? picture : std::make_shared<engine::Picture>();
              });
        // Only `this` is captured: GCC 12 destroyed a shared_ptr captured by a lambda inside a
        // co_await operand twice (seen under the address sanitizer).
        co_await engine::WaitWhile([this] { return !*painted_; });
        layer->ShowBanner(advert, *painted_);
        showing = true;
      }
      // Offline with an advert up: it stays until the next one can load.
      co_await engine::Wait(showing ? refresh_ : retry_);
    }
  }

  engine::Ref<OwnAdLayer> layer_;
  std::weak_ptr<OwnAdClient> client_;
  float retry_, refresh_;
  int turn_ = 0;
  // Set on the main thread once the worker has painted the next advert.
  std::shared_ptr<engine::PictureRef> painted_ = std::make_shared<engine::PictureRef>();
  engine::SequenceHandle loop_;
  bool destroyed_ = false;
};

// The card is painted when the advert is shown, not while it waits to be (a card is 4 MB, and the
// next advert waits through a whole stage): it comes on screen with the worker's result, a frame
// or two after Show.
class OwnInterstitial : public InterstitialAd,
                        public std::enable_shared_from_this<OwnInterstitial> {
 public:
  OwnInterstitial(engine::Ref<OwnAdLayer> layer, std::weak_ptr<OwnAdClient> client,
                  std::string unitId, OwnAdvert advert)
      : layer_(layer), client_(std::move(client)), unitId_(std::move(unitId)), advert_(advert) {}
  ~OwnInterstitial() override {
    if (onScreen_)
      if (OwnAdLayer* layer = layer_.get())
        layer->HideInterstitial();
  }

  void LoadAd(const AdRequest&) override {
    OwnAdLayer* layer = layer_.get();
    if (!layer || !client_.lock() || destroyed_ || loading_ || loaded_)
      return;
    loading_ = true;
    std::weak_ptr<OwnInterstitial> self = weak_from_this();
    // Nothing to fetch; the answer still comes later, as a network's would.
    layer->world().MainThread()->PostFor(layer->LifeToken(), [self] {
      if (auto ad = self.lock())
        ad->FinishLoad();
    });
  }

  bool IsLoaded() const override { return loaded_ && !destroyed_; }

  bool IsShowing() const override { return showing_ && !destroyed_; }

  // Also before its card is on screen: a card still being painted then never comes up.
  void Close() override {
    if (!showing_ || destroyed_)
      return;
    const bool wasOnScreen = onScreen_;
    onScreen_ = false;
    showing_ = false;
    loaded_ = false;  // each advert is shown once
    if (wasOnScreen)
      if (OwnAdLayer* layer = layer_.get())
        layer->HideInterstitial();
    auto keep = shared_from_this();
    OnAdClosed.Emit(this, {});
  }

  void Show() override {
    OwnAdLayer* layer = layer_.get();
    auto client = client_.lock();
    if (!layer || !client || !IsLoaded() || showing_)
      return;
    showing_ = true;
    std::weak_ptr<OwnInterstitial> self = weak_from_this();
    client->Prepare(advert_, true, [self](engine::PictureRef picture) {
      if (auto ad = self.lock())
        ad->Present(std::move(picture));
    });
  }

  void Destroy() override {
    if (destroyed_)
      return;
    destroyed_ = true;
    loaded_ = false;
    showing_ = false;
    if (onScreen_) {
      onScreen_ = false;
      if (OwnAdLayer* layer = layer_.get())
        layer->HideInterstitial();
    }
  }

 private:
  void FinishLoad() {
    loading_ = false;
    if (destroyed_)
      return;
    auto keep = shared_from_this();  // a handler may drop the last reference
    if (!Online()) {
      engine::Log::Debugf("own advert \"{}\": offline, no advert", unitId_);
      OnAdFailedToLoad.Emit(this, {"the device is offline"});
      return;
    }
    loaded_ = true;
  }

  void Present(engine::PictureRef picture) {
    OwnAdLayer* layer = layer_.get();
    if (!layer || !showing_ || destroyed_ || onScreen_)
      return;
    onScreen_ = true;
    std::weak_ptr<OwnInterstitial> self = weak_from_this();
    layer->ShowInterstitial(advert_, std::move(picture), [self] {
      if (auto ad = self.lock())
        ad->Close();
    });
  }

  engine::Ref<OwnAdLayer> layer_;
  std::weak_ptr<OwnAdClient> client_;
  std::string unitId_;
  OwnAdvert advert_;
  bool loading_ = false;
  bool loaded_ = false;
  bool showing_ = false;   // asked to show; its card is being painted or is on screen
  bool onScreen_ = false;  // the layer shows its card
  bool destroyed_ = false;
};

}  // namespace

OwnAdClient::OwnAdClient(OwnAdLayer* layer, Paint paint)
    : layer_(layer),
      layerToken_(layer->LifeToken()),
      mainThread_(layer->world().MainThread()),
      paint_(std::move(paint)) {
#ifndef PAIRPATH_NO_THREADS
  worker_ = std::thread([this] { Work(); });
#endif
}

OwnAdClient::~OwnAdClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable())
    worker_.join();
}

void OwnAdClient::Prepare(OwnAdvert advert, bool card, Painted done) {
#ifdef PAIRPATH_NO_THREADS
  // Without threads (the browser build) the painting runs on the main thread, from the queue.
  mainThread_->PostFor(layerToken_, [paint = paint_, advert, card, done = std::move(done)] {
    done(paint ? paint(advert, card) : nullptr);
  });
  return;
#endif
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({advert, card, std::move(done), mainThread_->Expect()});
  }
  wake_.notify_one();
}

void OwnAdClient::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_)
        return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    engine::PictureRef picture = paint_ ? paint_(job.advert, job.card) : nullptr;
    // The layer's token keeps a late result from reaching views that have gone.
    mainThread_->PostFor(
        layerToken_, [done = std::move(job.done), picture = std::move(picture)] { done(picture); });
  }
}

OwnAdvert OwnAdClient::NextAdvert() {
  const auto advert = static_cast<OwnAdvert>(next_);
  next_ = (next_ + 1) % kOwnAdvertCount;
  return advert;
}

std::unique_ptr<BannerView> OwnAdClient::CreateBanner(const std::string&, AdSize, AdPosition) {
  // Only the top banner of the standard size exists.
  return std::make_unique<OwnBanner>(layer_, weak_from_this(), bannerRetrySeconds,
                                     bannerRefreshSeconds);
}

std::shared_ptr<InterstitialAd> OwnAdClient::CreateInterstitial(const std::string& unitId) {
  return std::make_shared<OwnInterstitial>(layer_, weak_from_this(), unitId, NextAdvert());
}

}  // namespace pairpath::services
