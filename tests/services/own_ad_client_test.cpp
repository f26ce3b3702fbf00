/*
 * Runs OwnAdClient inside a headless app, with a recording layer in place of the screen and a
 * paint callback that returns named empty pictures. Loading is asynchronous and painting happens
 * on a worker thread, while results come back during app frames, so tests step frames until a
 * condition holds. Network state comes from a global override that each test sets and TearDown
 * clears. The interstitial tests follow an advert from load through show to close, failure or
 * release; the last test follows the banner's timed rotation.
 */
#include "services/own_ad_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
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
  engine::PictureRef cardPicture;
  int interstitialsShown = 0;

  void ShowBanner(OwnAdvert a, engine::PictureRef picture) override {
    // A failed assertion returns from this function, so a banner without a picture is not
    // recorded.
    ASSERT_NE(picture, nullptr);
    banners.push_back(a);
    bannerUp = true;
  }
  void HideBanner() override { bannerUp = false; }
  void ShowInterstitial(OwnAdvert a, engine::PictureRef picture, std::function<void()> c) override {
    interstitial = a;
    cardPicture = picture;
    // Kept so that a test can play the part of the user closing the card.
    close = std::move(c);
    ++interstitialsShown;
  }
  void HideInterstitial() override { interstitial.reset(); }
};

class OwnAdClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the client exists, so the machine's real network has no say in the tests.
    OverrideReachability(Reachability::ViaLocalAreaNetwork);
    layer = app.World().SceneRoot()->AddChild("Adverts")->Add<LayerRecorder>();
    client = std::make_shared<OwnAdClient>(layer, [this](OwnAdvert a, bool card) {
      // Called on the worker thread while the test thread reads painted, so both sides take the
      // mutex.
      std::lock_guard lock(paintedMutex);
      painted.push_back({a, card});
      auto picture = std::make_shared<engine::Picture>();
      picture->name = card ? "card" : "banner";
      return engine::PictureRef(picture);
    });
    app.Step(1);
  }
  // The override is global; clearing it keeps an offline test from affecting the next one.
  void TearDown() override { OverrideReachability(std::nullopt); }

  struct Heard {
    int closed = 0, failed = 0;
  };
  // Subscribes after LoadAd on purpose: a result raised inside LoadAd would reach no handler and
  // the counts would show it. The handlers hold heard by reference, so it must outlive the
  // advert's events.
  std::shared_ptr<InterstitialAd> Loading(Heard& heard, const std::string& unitId = "") {
    auto ad = client->CreateInterstitial(unitId);
    ad->LoadAd({});
    ad->OnAdClosed.Connect([&heard](InterstitialAd*, const AdEventArgs&) { ++heard.closed; });
    ad->OnAdFailedToLoad.Connect(
        [&heard](InterstitialAd*, const AdFailedToLoadEventArgs&) { ++heard.failed; });
    return ad;
  }

  // Frames until the worker's result has come back (it paints on a thread of its own).
  bool StepUntil(const std::function<bool()>& done) {
    // The sleep gives the worker real time, since stepping frames alone could use up all 500 tries
    // before it finishes. The condition is tested once more at the end because the last step may
    // have met it.
    for (int i = 0; i < 500 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      app.Step(1);
    }
    return done();
  }

  // Declared before the client, so it is destroyed after it; layer is a plain pointer into this
  // app's scene.
  platform::HeadlessApp app{1.0f / 30};
  LayerRecorder* layer = nullptr;
  std::shared_ptr<OwnAdClient> client;
  std::mutex paintedMutex;
  std::vector<std::pair<OwnAdvert, bool>> painted;
};

TEST_F(OwnAdClientTest, OnlineAnInterstitialLoadsInTheBackgroundShowsAndReportsItsClose) {
  for (const std::string unitId : {"", "ca-app-pub-0000000000000000/0000000000"}) {
    SCOPED_TRACE(unitId);
    Heard heard;
    auto ad = Loading(heard, unitId);
    EXPECT_FALSE(ad->IsLoaded()) << "never loaded inside LoadAd";
    ASSERT_TRUE(StepUntil([&] { return ad->IsLoaded(); }));
    {
      std::lock_guard lock(paintedMutex);
      EXPECT_TRUE(painted.empty()) << "no card is painted, and held, while the advert waits";
    }
    ad->Show();
    // The second call comes while the first card is still being painted, and must not start
    // another: painted holds one entry below.
    ad->Show();
    ASSERT_TRUE(StepUntil([&] { return layer->interstitial.has_value(); }))
        << "our own advert is served for any unit id";
    {
      std::lock_guard lock(paintedMutex);
      ASSERT_EQ(painted.size(), 1u) << "its card painted once, when shown";
      EXPECT_TRUE(painted[0].second);
      // Emptied for the second unit id, whose pass again expects no painting before Show.
      painted.clear();
    }
    ASSERT_NE(layer->cardPicture, nullptr);
    EXPECT_EQ(layer->cardPicture->name, "card") << "the picture painted on the worker";
    EXPECT_EQ(heard.closed, 0);
    // Closing goes through the callback the client gave the layer, which takes the card down and
    // raises OnAdClosed once.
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
  // One frame is enough, as no worker is needed to find out that the network is away.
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
  // Two ways to abandon an advert whose failure is still pending: a loses its last reference, b is
  // destroyed but still held.
  a.reset();
  b->Destroy();
  app.Step(2);
  EXPECT_EQ(released.failed + destroyed.failed, 0);

  OverrideReachability(Reachability::ViaLocalAreaNetwork);
  Heard shown;
  auto c = Loading(shown);
  ASSERT_TRUE(StepUntil([&] { return c->IsLoaded(); }));
  c->Show();
  ASSERT_TRUE(StepUntil([&] { return layer->interstitial.has_value(); }));
  // Nobody calls Destroy here; dropping the last reference has to take the card off the layer.
  c.reset();  // replaced while on screen
  EXPECT_FALSE(layer->interstitial.has_value());

  // Destroyed while its card is being painted: the card never comes up.
  Heard late;
  auto d = Loading(late);
  ASSERT_TRUE(StepUntil([&] { return d->IsLoaded(); }));
  const int before = layer->interstitialsShown;
  d->Show();
  d->Destroy();
  app.Step(5);
  // Long enough for the worker to finish the painting already asked for. The five steps after it
  // would then deliver the card if Destroy had not cancelled it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  app.Step(5);
  EXPECT_EQ(layer->interstitialsShown, before);
  EXPECT_EQ(late.closed + late.failed, 0);
}

TEST_F(OwnAdClientTest, TheBannerWaitsForTheNetworkThenTakesTheAdvertsInTurn) {
  OverrideReachability(Reachability::NotReachable);
  auto banner = client->CreateBanner("", AdSize::Banner, AdPosition::Top);
  banner->LoadAd({});
  app.Advance(5);
  EXPECT_TRUE(layer->banners.empty()) << "nothing loads offline";

  OverrideReachability(Reachability::ViaCarrierDataNetwork);
  // The extra 0.1 seconds carries the clock past the retry, which is when the banner notices the
  // network.
  app.Advance(client->bannerRetrySeconds + 0.1f);
  ASSERT_TRUE(StepUntil([&] { return layer->banners.size() == 1; }));
  EXPECT_EQ(layer->banners[0], OwnAdvert::Mode88);
  app.Advance(client->bannerRefreshSeconds);
  // One refresh period later the second advert follows, again after a wait for its painting.
  ASSERT_TRUE(StepUntil([&] { return layer->banners.size() == 2; }));
  OverrideReachability(Reachability::NotReachable);
  // Two whole periods pass offline; a rotation that ignored the network would have added entries
  // to the list.
  app.Advance(client->bannerRefreshSeconds * 2);
  EXPECT_EQ(layer->banners, (std::vector<OwnAdvert>{OwnAdvert::Mode88, OwnAdvert::Block77}))
      << "offline the last advert stays up";
  EXPECT_TRUE(layer->bannerUp);
  // Releasing the banner view is what hides it, without a call to Destroy.
  banner.reset();
  EXPECT_FALSE(layer->bannerUp);
}

}  // namespace
}  // namespace pairpath::services
