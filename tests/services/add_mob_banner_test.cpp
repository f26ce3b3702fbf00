/*
 * Drives the advert component inside a headless app, with a fake client that records requests and
 * lets a test fire load, failure and close events by hand. Time passes only through Step and
 * Advance, so the 15-second retry wait is checked without real waiting. Network state is a global
 * override, offline at the start of a test and switched on where a retry should succeed. The
 * number of interstitials the client has made stands for the number of requests.
 */
#include "services/add_mob_banner.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_ad_client.h"
#include "platform/headless_app.h"
#include "services/reachability.h"

namespace pairpath::services {
namespace {

using engine::Reachability;
using testing::FakeAdClient;

class AddMobBannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OverrideReachability(Reachability::NotReachable);
    // The component is added before its client and unit ids are set; this works because the banner
    // is not requested until the first step.
    ads = app.World().SceneRoot()->AddChild("Ads")->Add<AddMobBanner>();
    ads->client = client;
    ads->bannerUnitId = "banner-unit";
    ads->interstitialUnitId = "interstitial-unit";
  }
  // The override is global, so it is lifted here to keep it from reaching other tests.
  void TearDown() override { OverrideReachability(std::nullopt); }

  // Mode select → game: a stage starts in normal mode, and its advert fails for want of network.
  void StartOffline() {
    app.Step(1);
    ads->RequestInterstitial();
    client->Latest().Fail();
  }
  size_t Made() const { return client->interstitials.size(); }

  // Frames are a thirtieth of a second, so the timing checks stay at least a tenth of a second,
  // about three frames, away from the moment a wait ends.
  platform::HeadlessApp app{1.0f / 30};
  std::shared_ptr<FakeAdClient> client = std::make_shared<FakeAdClient>();
  AddMobBanner* ads = nullptr;
};

TEST_F(AddMobBannerTest, TheBannerIsRequestedOnceOnTheFirstFrame) {
  EXPECT_TRUE(client->bannerUnits.empty());
  app.Step(1);
  app.Advance(40);
  EXPECT_EQ(client->bannerUnits, std::vector<std::string>{"banner-unit"});
  EXPECT_EQ(client->bannerLoads, 1);
}

TEST_F(AddMobBannerTest, ALoadedAdvertIsShownAfterAClearAndOneStillLoadingIsNot) {
  app.Step(1);
  ads->RequestInterstitial();
  EXPECT_EQ(client->Latest().unitId, "interstitial-unit");
  EXPECT_EQ(client->Latest().loads, 1);
  // Showing an advert that has not loaded does nothing and is not remembered; it takes the second
  // call, after loading, to show it.
  ads->interstitialShow();
  EXPECT_EQ(client->Latest().shows, 0);
  client->Latest().loaded = true;
  ads->interstitialShow();
  EXPECT_EQ(client->Latest().shows, 1);
}

TEST_F(AddMobBannerTest, OfflineTheFailedAdvertIsRetriedEveryFifteenSecondsUntilOnline) {
  StartOffline();
  ads->interstitialShow();
  EXPECT_EQ(client->Latest().shows, 0) << "no advert after this clear";

  app.Advance(14.9f);
  EXPECT_EQ(Made(), 1u) << "nothing before 15 s";
  app.Advance(0.2f);
  EXPECT_EQ(Made(), 1u) << "still offline at 15 s: wait again";
  EXPECT_TRUE(ads->IsRetrying());
  app.Advance(14.8f);
  // The clock is at about 29.9 s. Coming online does not trigger a request by itself; the wait has
  // to run out first, just after 30 s.
  OverrideReachability(Reachability::ViaCarrierDataNetwork);
  EXPECT_EQ(Made(), 1u);
  app.Advance(0.2f);
  ASSERT_EQ(Made(), 2u) << "online at 30 s: a new request";
  EXPECT_TRUE(client->interstitials[0]->destroyed) << "the failed one is destroyed first";
  EXPECT_EQ(client->Latest().loads, 1);
  EXPECT_FALSE(ads->IsRetrying());
  app.Advance(60);
  EXPECT_EQ(Made(), 2u) << "the loop ended";
}

TEST_F(AddMobBannerTest, ClosingDestroysTheAdvertAndLoadsTheNextAtOnce) {
  app.Step(1);
  ads->RequestInterstitial();
  client->Latest().loaded = true;
  ads->interstitialShow();
  client->Latest().Close();
  ASSERT_EQ(Made(), 2u);
  EXPECT_TRUE(client->interstitials[0]->destroyed);
  EXPECT_EQ(client->Latest().loads, 1);
  // The component must now hold the new advert, not the destroyed one.
  EXPECT_EQ(ads->interstitial.get(), client->interstitials[1].get());
  EXPECT_FALSE(ads->is_close_interstitial);
}

TEST_F(AddMobBannerTest, AReplacedAdvertIsNotDestroyedAndItsLateEventsAreIgnored) {
  app.Step(1);
  ads->RequestInterstitial();
  ads->RequestInterstitial();  // the next stage starts before the first advert answered
  ASSERT_EQ(Made(), 2u);
  EXPECT_FALSE(client->interstitials[0]->destroyed) << "neither closed nor failed";

  // Events are fired on the first advert after the second has taken its place; had its handlers
  // stayed attached, the failure would start a wait and the close would make a third request.
  client->interstitials[0]->Fail();
  EXPECT_FALSE(ads->IsRetrying()) << "a replaced advert starts no wait";
  EXPECT_FALSE(ads->is_close_interstitial);
  client->interstitials[0]->Close();
  EXPECT_EQ(Made(), 2u) << "nor a new request";
  EXPECT_EQ(client->interstitials[0]->OnAdFailedToLoad.Count(), 0u) << "no longer listened to";
}

TEST_F(AddMobBannerTest, RepeatedFailuresKeepOneWait) {
  StartOffline();
  app.Advance(5);
  // Two more stage starts while offline, each failing in turn.
  ads->RequestInterstitial();
  client->Latest().Fail();
  app.Advance(5);
  ads->RequestInterstitial();
  client->Latest().Fail();
  EXPECT_EQ(Made(), 3u);
  OverrideReachability(Reachability::ViaLocalAreaNetwork);
  // Failures came at about 0, 5 and 10 s, so the last wait ends at 25 s. Separate waits would
  // already have fired at 15 and 20 s, within this advance to 24.8 s.
  app.Advance(14.8f);
  EXPECT_EQ(Made(), 3u) << "the wait starts again at the last failure";
  app.Advance(0.4f);
  EXPECT_EQ(Made(), 4u) << "one request, not one per failure";
  app.Advance(30);
  EXPECT_EQ(Made(), 4u);
}

TEST_F(AddMobBannerTest, AGoneComponentHearsNothing) {
  app.Step(1);
  ads->RequestInterstitial();
  auto first = client->interstitials[0];
  app.World().Find("Ads")->Destroy();
  // The step lets the destruction take effect before the events are fired. From here on the ads
  // pointer must not be used.
  app.Step(1);
  first->Fail();
  first->Close();
  EXPECT_EQ(Made(), 1u);
}

}  // namespace
}  // namespace pairpath::services
