#include "services/own_ad_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/headless_app.h"
#include "services/reachability.h"

namespace pairpath::services {
namespace {

using engine::Reachability;

// Records what would be on screen.
struct LayerRecorder : OwnAdLayer {
  std::vector<OwnAdvert> banners;  // every banner shown, in order
  bool bannerUp = false;
  std::optional<OwnAdvert> interstitial;
  std::function<void()> close;
  int interstitialsShown = 0;

  void ShowBanner(OwnAdvert a) override {
    banners.push_back(a);
    bannerUp = true;
  }
  void HideBanner() override { bannerUp = false; }
  void ShowInterstitial(OwnAdvert a, std::function<void()> c) override {
    interstitial = a;
    close = std::move(c);
    ++interstitialsShown;
  }
  void HideInterstitial() override { interstitial.reset(); }
};

class OwnAdClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OverrideReachability(Reachability::ViaLocalAreaNetwork);
    layer = app.World().SceneRoot()->AddChild("Adverts")->Add<LayerRecorder>();
    client = std::make_unique<OwnAdClient>(layer);
    app.Step(1);
  }
  void TearDown() override { OverrideReachability(std::nullopt); }

  struct Heard {
    int closed = 0, failed = 0;
  };
  std::shared_ptr<InterstitialAd> Loading(Heard& heard, const std::string& unitId = "") {
    auto ad = client->CreateInterstitial(unitId);
    ad->LoadAd({});
    ad->OnAdClosed.Connect([&heard](InterstitialAd*, const AdEventArgs&) { ++heard.closed; });
    ad->OnAdFailedToLoad.Connect(
        [&heard](InterstitialAd*, const AdFailedToLoadEventArgs&) { ++heard.failed; });
    return ad;
  }

  platform::HeadlessApp app{1.0f / 30};
  LayerRecorder* layer = nullptr;
  std::unique_ptr<OwnAdClient> client;
};

TEST_F(OwnAdClientTest, OnlineAnInterstitialLoadsAFrameLaterShowsAndReportsItsClose) {
  for (const std::string unitId : {"", "ca-app-pub-0000000000000000/0000000000"}) {
    SCOPED_TRACE(unitId);
    Heard heard;
    auto ad = Loading(heard, unitId);
    EXPECT_FALSE(ad->IsLoaded()) << "never loaded inside LoadAd";
    app.Step(1);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    ASSERT_TRUE(layer->interstitial.has_value()) << "our own advert is served for any unit id";
    EXPECT_EQ(heard.closed, 0);
    layer->close();
    EXPECT_FALSE(layer->interstitial.has_value());
    EXPECT_EQ(heard.closed, 1);
    EXPECT_FALSE(ad->IsLoaded()) << "an advert is shown once";
    EXPECT_EQ(heard.failed, 0);
  }
}

TEST_F(OwnAdClientTest, OfflineTheLoadFailsAFrameLaterAndNothingCanBeShown) {
  OverrideReachability(Reachability::NotReachable);
  Heard heard;
  auto ad = Loading(heard);
  EXPECT_EQ(heard.failed, 0) << "raised after the caller subscribed, not inside LoadAd";
  app.Step(1);
  EXPECT_EQ(heard.failed, 1);
  EXPECT_FALSE(ad->IsLoaded());
  ad->Show();
  EXPECT_EQ(layer->interstitialsShown, 0);
}

TEST_F(OwnAdClientTest, AReleasedOrDestroyedAdvertRaisesNothingAndTakesItsViewAlong) {
  OverrideReachability(Reachability::NotReachable);
  Heard released, destroyed;
  auto a = Loading(released);
  auto b = Loading(destroyed);
  a.reset();
  b->Destroy();
  app.Step(2);
  EXPECT_EQ(released.failed + destroyed.failed, 0);

  OverrideReachability(Reachability::ViaLocalAreaNetwork);
  Heard shown;
  auto c = Loading(shown);
  app.Step(1);
  c->Show();
  ASSERT_TRUE(layer->interstitial.has_value());
  c.reset();  // replaced while on screen
  EXPECT_FALSE(layer->interstitial.has_value());
}

TEST_F(OwnAdClientTest, TheBannerWaitsForTheNetworkThenTakesTheAdvertsInTurn) {
  OverrideReachability(Reachability::NotReachable);
  auto banner = client->CreateBanner("", AdSize::Banner, AdPosition::Top);
  banner->LoadAd({});
  app.Advance(5);
  EXPECT_TRUE(layer->banners.empty()) << "nothing loads offline";

  OverrideReachability(Reachability::ViaCarrierDataNetwork);
  app.Advance(client->bannerRetrySeconds + 0.1f);
  ASSERT_EQ(layer->banners.size(), 1u);
  EXPECT_EQ(layer->banners[0], OwnAdvert::Mode88);
  app.Advance(client->bannerRefreshSeconds);
  OverrideReachability(Reachability::NotReachable);
  app.Advance(client->bannerRefreshSeconds * 2);
  EXPECT_EQ(layer->banners, (std::vector<OwnAdvert>{OwnAdvert::Mode88, OwnAdvert::Block77}))
      << "offline the last advert stays up";
  EXPECT_TRUE(layer->bannerUp);
  banner.reset();
  EXPECT_FALSE(layer->bannerUp);
}

}  // namespace
}  // namespace pairpath::services
