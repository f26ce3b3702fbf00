/*
 * Stands in for the ad network by counting calls and keeping what it handed out. A test reaches
 * the newest interstitial through Latest, sets its loaded flag by hand, and calls Fail or Close to
 * raise the event a network would raise; LoadAd changes nothing but a count.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/ad_network_client.h"

namespace pairpath::testing {

// An ad network that does only what the test tells it: loads finish or fail, adverts close.
struct FakeInterstitial : services::InterstitialAd, std::enable_shared_from_this<FakeInterstitial> {
  std::string unitId;
  int loads = 0, shows = 0;
  bool loaded = false, destroyed = false;

  void LoadAd(const services::AdRequest&) override { ++loads; }
  bool IsLoaded() const override { return loaded; }
  void Show() override { ++shows; }
  void Destroy() override { destroyed = true; }

  void Fail() {
    // Keeps the advert alive through the emit even if a handler drops its own reference. This
    // needs an advert owned by a shared_ptr, as CreateInterstitial makes it.
    auto keep = shared_from_this();
    OnAdFailedToLoad.Emit(this, {"no fill"});
  }
  void Close() {
    auto keep = shared_from_this();
    OnAdClosed.Emit(this, {});
  }
};

struct FakeBanner : services::BannerView {
  // Points at the client's bannerLoads, so the count outlives each banner, and the client must
  // outlive the last load.
  int* loads;
  explicit FakeBanner(int* l) : loads(l) {}
  void LoadAd(const services::AdRequest&) override { ++*loads; }
  void Destroy() override {}
};

struct FakeAdClient : services::AdNetworkClient {
  std::vector<std::string> bannerUnits;
  int bannerLoads = 0;
  std::vector<std::shared_ptr<FakeInterstitial>> interstitials;  // every one made, oldest first

  std::unique_ptr<services::BannerView> CreateBanner(const std::string& unitId, services::AdSize,
                                                     services::AdPosition) override {
    bannerUnits.push_back(unitId);
    return std::make_unique<FakeBanner>(&bannerLoads);
  }
  std::shared_ptr<services::InterstitialAd> CreateInterstitial(const std::string& unitId) override {
    auto ad = std::make_shared<FakeInterstitial>();
    ad->unitId = unitId;
    interstitials.push_back(ad);
    return ad;
  }
  // Needs an earlier CreateInterstitial, since back() on an empty vector is undefined.
  FakeInterstitial& Latest() { return *interstitials.back(); }
};

}  // namespace pairpath::testing
