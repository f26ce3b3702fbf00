#include "services/own_ad_client.h"

#include "engine/log.h"
#include "engine/world.h"
#include "services/reachability.h"

namespace pairpath::services {

namespace {

class OwnBanner : public BannerView {
 public:
  OwnBanner(engine::Ref<OwnAdLayer> layer, std::function<OwnAdvert()> next, float retry,
            float refresh)
      : layer_(layer), next_(std::move(next)), retry_(retry), refresh_(refresh) {}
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
  engine::Sequence Run(OwnAdLayer* layer) {
    bool showing = false;
    for (;;) {
      if (Online()) {
        layer->ShowBanner(next_());
        showing = true;
      }
      // Offline with an advert up: it stays until the next one can load.
      co_await engine::Wait(showing ? refresh_ : retry_);
    }
  }

  engine::Ref<OwnAdLayer> layer_;
  std::function<OwnAdvert()> next_;
  float retry_, refresh_;
  engine::SequenceHandle loop_;
  bool destroyed_ = false;
};

class OwnInterstitial : public InterstitialAd,
                        public std::enable_shared_from_this<OwnInterstitial> {
 public:
  OwnInterstitial(engine::Ref<OwnAdLayer> layer, std::string unitId, OwnAdvert advert)
      : layer_(layer), unitId_(std::move(unitId)), advert_(advert) {}
  ~OwnInterstitial() override {
    if (showing_)
      if (OwnAdLayer* layer = layer_.get())
        layer->HideInterstitial();
  }

  void LoadAd(const AdRequest&) override {
    OwnAdLayer* layer = layer_.get();
    if (!layer || destroyed_ || loading_ || loaded_)
      return;
    loading_ = true;
    // The answer comes a frame later, never from inside this call, as a network's would.
    std::weak_ptr<OwnInterstitial> self = weak_from_this();
    layer->world().MainThread()->PostFor(layer->LifeToken(), [self] {
      if (auto ad = self.lock())
        ad->FinishLoad();
    });
  }

  bool IsLoaded() const override { return loaded_ && !destroyed_; }

  void Show() override {
    OwnAdLayer* layer = layer_.get();
    if (!layer || !IsLoaded() || showing_)
      return;
    showing_ = true;
    std::weak_ptr<OwnInterstitial> self = weak_from_this();
    layer->ShowInterstitial(advert_, [self] {
      if (auto ad = self.lock())
        ad->Close();
    });
  }

  void Destroy() override {
    if (destroyed_)
      return;
    destroyed_ = true;
    loaded_ = false;
    if (showing_) {
      showing_ = false;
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

  void Close() {
    if (!showing_)
      return;
    showing_ = false;
    loaded_ = false;  // each advert is shown once
    if (OwnAdLayer* layer = layer_.get())
      layer->HideInterstitial();
    auto keep = shared_from_this();
    OnAdClosed.Emit(this, {});
  }

  engine::Ref<OwnAdLayer> layer_;
  std::string unitId_;
  OwnAdvert advert_;
  bool loading_ = false;
  bool loaded_ = false;
  bool showing_ = false;
  bool destroyed_ = false;
};

}  // namespace

OwnAdClient::OwnAdClient(OwnAdLayer* layer) : layer_(layer) {}

OwnAdvert OwnAdClient::NextAdvert() {
  const auto advert = static_cast<OwnAdvert>(next_);
  next_ = (next_ + 1) % kOwnAdvertCount;
  return advert;
}

std::unique_ptr<BannerView> OwnAdClient::CreateBanner(const std::string&, AdSize, AdPosition) {
  // Only the top banner of the standard size exists; the banner keeps its own turn of adverts.
  auto turn = std::make_shared<int>(0);
  return std::make_unique<OwnBanner>(
      layer_,
      [turn] {
        const auto advert = static_cast<OwnAdvert>(*turn);
        *turn = (*turn + 1) % kOwnAdvertCount;
        return advert;
      },
      bannerRetrySeconds, bannerRefreshSeconds);
}

std::shared_ptr<InterstitialAd> OwnAdClient::CreateInterstitial(const std::string& unitId) {
  return std::make_shared<OwnInterstitial>(layer_, unitId, NextAdvert());
}

}  // namespace pairpath::services
