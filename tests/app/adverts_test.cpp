/*
 * Drives the whole app through its advert behaviour: where the banner sits, how an interstitial
 * opens and closes, what happens offline, and what a run without a backend leaves untouched. Each
 * test sets the reachability it needs, boots, then steps frames until the awaited state shows.
 * Loading depends on a worker thread, so those waits are bounded by real time and not by a frame
 * count.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "app/data_store_client_factory.h"
#include "app/main_manager.h"
#include "app_fixture.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "services/ncmb_manager.h"
#include "services/reachability.h"

namespace pairpath::testing {
namespace {

using engine::Reachability;

constexpr const char* kBanner = "MainManager/Adverts/Banner";
constexpr const char* kInterstitial = "MainManager/Adverts/Interstitial";
constexpr const char* kClose = "MainManager/Adverts/Interstitial/Card/Close";

class AdvertsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    services::OverrideReachability(Reachability::ViaLocalAreaNetwork);
  }
  void TearDown() override {
    // The override outlives a single test, so it is lifted here or later tests would inherit it.
    services::OverrideReachability(std::nullopt);
    AppTest::TearDown();
  }
  services::AddMobBanner* Ads() { return MainManager::instance->addMobBanner; }
  // Frames until the current advert has loaded; its card is painted on a worker thread.
  bool UntilLoaded() {
    return Until([&] { return Ads()->interstitial->IsLoaded(); });
  }
  // Frames, in real time, until `done`; generous, for sanitizer builds on a busy machine.
  bool Until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      // The short sleep gives the worker thread time to finish between frames instead of spinning
      // through them.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      app->Step(1);
    }
    // Asks once more, so a condition met by the very last frame still counts after the deadline.
    return done();
  }
};

// The top edge, in design units, of everything drawn or tapped under `node` (its background aside).
float HighestContent(engine::Node* node) {
  // Stays at this floor when nothing is found, which fails the caller's lower bound rather than
  // passing as a low layout.
  float top = -1e9f;
  std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
    // Returning here prunes the whole subtree, so children of an inactive node or of a background
    // are not measured either.
    if (!n->ActiveSelf() || n->Name() == "Background")
      return;
    if (!n->Components().empty()) {
      const engine::Affine m = n->WorldMatrix();
      // All four corners go through the world matrix, because under rotation or a negative scale
      // the highest one need not be a local top corner.
      for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f})
          top = std::max(top, m.Apply({n->size.x * sx, n->size.y * sy}).y);
    }
    for (size_t i = 0; i < n->ChildCount(); ++i)
      walk(n->Child(i));
  };
  walk(node);
  return top;
}

TEST_F(AdvertsTest, TheBannerStripStaysAtTheTopOfEveryMenuAndCoversNothingOfIt) {
  Boot();
  ASSERT_NE(Ads(), nullptr);
  ASSERT_TRUE(Until([&] { return driver().IsActive(kBanner); }));
  // Takes the strip's lower edge as 75 units below its position. With the banner at y 1000 the
  // edge is 925, and a screen passes when its highest content lies above 725 and no higher than
  // 925.
  const float bannerBottom = driver().Find(kBanner)->WorldPosition().y - 75;
  for (const char* scene : {"Title", "StageTypeSelect", "StageSelect", "Title"}) {
    SCOPED_TRACE(scene);
    // Skips the change when the scene is already showing; the second "Title" checks the menu again
    // after coming back from the stage select.
    if (Scene() != scene)
      Go(scene);
    app->Advance(1.5f);  // the stage select builds its page
    EXPECT_TRUE(driver().IsActive(kBanner));
    const float top = HighestContent(driver().Find("Canvas"));
    EXPECT_LE(top, bannerBottom);
    EXPECT_GT(top, bannerBottom - 200) << "the layout still uses the room it has";
  }
}

TEST_F(AdvertsTest, TheInterstitialCoversTheScreenUntilItsCloseControlIsTapped) {
  Boot();
  Go("StageTypeSelect");
  Ads()->RequestInterstitial();
  ASSERT_TRUE(UntilLoaded());
  Ads()->interstitialShow();
  ASSERT_TRUE(Until([&] { return driver().IsActive(kInterstitial); }));
  ASSERT_TRUE(driver().IsActive(kClose)) << "the close control shows with the card";
  EXPECT_FALSE(driver().Tap("Canvas/Back")) << "the screen below takes no touch";
  const auto shown = Ads()->interstitial;
  auto* card = driver().Find("MainManager/Adverts/Interstitial/Card")->Get<engine::Image>();
  ASSERT_NE(card->picture, nullptr);
  // Watches the picture without owning it: a shared pointer here would keep it alive and make the
  // expiry check at the end fail.
  const std::weak_ptr<const engine::Picture> cardPicture = card->picture;

  ASSERT_TRUE(driver().Tap(kClose));
  EXPECT_FALSE(driver().IsActive(kInterstitial));
  EXPECT_NE(Ads()->interstitial, shown) << "the next advert is loading";
  EXPECT_TRUE(UntilLoaded());
  EXPECT_EQ(Scene(), "StageTypeSelect");
  EXPECT_TRUE(cardPicture.expired()) << "a closed card's 4 MB are let go, though its advert lives";
}

// On a menu as on the game screen, the advert is the topmost thing: the back key closes it first.
TEST_F(AdvertsTest, OnAMenuTheBackKeyClosesAnInterstitialBeforeTheScreenHearsIt) {
  Boot();
  Go("StageTypeSelect");
  Ads()->RequestInterstitial();
  ASSERT_TRUE(UntilLoaded());
  Ads()->interstitialShow();
  ASSERT_TRUE(Until([&] { return driver().IsActive(kInterstitial); }));
  driver().PressBack();
  EXPECT_FALSE(driver().IsActive(kInterstitial));
  // Gives a scene change time to happen, so a back key that had leaked through to the menu would
  // show up in the next check.
  app->Step(2);
  EXPECT_EQ(Scene(), "StageTypeSelect");
  // The same key now leaves the menu, which shows that the first press was used up by the advert
  // and not merely ignored.
  driver().PressBack();
  app->Step(2);
  EXPECT_EQ(Scene(), "Title");
}

TEST_F(AdvertsTest, OfflineNoAdvertShowsAndTheFirstOneOnlineLoadsAtTheNextCheck) {
  // Set before Boot() so that the app starts offline; SetUp() had put it on a local network.
  services::OverrideReachability(Reachability::NotReachable);
  Boot();
  Ads()->RequestInterstitial();
  app->Step(1);
  Ads()->interstitialShow();
  EXPECT_FALSE(driver().IsActive(kInterstitial));
  EXPECT_TRUE(Ads()->IsRetrying());
  services::OverrideReachability(Reachability::ViaCarrierDataNetwork);
  // No second request is made after going online, so the load that follows has to come from the
  // retry under way.
  app->Advance(15.2f);
  ASSERT_TRUE(UntilLoaded());
  Ads()->interstitialShow();
  EXPECT_TRUE(Until([&] { return driver().IsActive(kClose); }));
}

TEST_F(AdvertsTest, TheDefaultBuildHasNoBackendSoRecordPartsGoNowhere) {
  for (const char* endpoint : {"", "https://backend.example.org/parse"}) {
    SCOPED_TRACE(endpoint);
    // The final 1 overwrites a value already in the environment, so both the empty and the filled
    // endpoint really are tried.
    setenv("PAIRPATH_BACKEND_ENDPOINT", endpoint, 1);
    EXPECT_EQ(MakeDataStoreClient(), nullptr);
  }
  // Cleared before Boot(), so the app starts without the endpoint left by the loop's last round.
  unsetenv("PAIRPATH_BACKEND_ENDPOINT");
  Boot();
  EXPECT_EQ(services::NCMBManager::Client(), nullptr);
  // With no client this call must be harmless, and the check after it shows that no user key is
  // stored either.
  services::NCMBManager::SendLog("MC0", true, true);
  app->Step(2);
  EXPECT_FALSE(app->World().GetSettings().HasKey("NCMBUserKey"));
}

TEST_F(AdvertsTest, ARunWithoutBackendNeverLoadsTheNetworkLibraryAndItsTlsStack) {
  // A fresh process: another test of this binary may have set a backend.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In this style the child runs the test again from its start, fixture included, and boots the
  // app itself. RTLD_NOLOAD yields a handle only for a library already in the process, so exit
  // code 0 means nothing had loaded it and 1 means something had.
  EXPECT_EXIT(
      {
        unsetenv("PAIRPATH_BACKEND_ENDPOINT");
        Boot();
        services::NCMBManager::SendLog("MC0", true, true);
        app->Step(2);
        std::exit(dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD) == nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pairpath::testing
