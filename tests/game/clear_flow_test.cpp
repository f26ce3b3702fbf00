/*
 * Plays small boards to their last pair and checks what follows: saved states, tickets and
 * records, then the banner, reward, review panel and advert. Tests that care about timing tap the
 * last tiles themselves and step single frames from the moment isClear is set. Two clocks are in
 * play: the engine clock moves only with steps of the app, while adverts are prepared on workers
 * in real time, so waits for them both sleep and step. The reachability override outlives a test's
 * app and has to be cleared by whoever set it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/main_manager.h"
#include "art/sounds.h"
#include "engine/device.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "game_fixture.h"
#include "services/add_mob_banner.h"
#include "services/ncmb_manager.h"
#include "services/reachability.h"

namespace pairpath::testing {
namespace {

using ClearFlowTest = GameTest;

TEST_F(ClearFlowTest, AFirstSolvePaysTenTicketsAndSendsItsRecord) {
  struct Case {
    const char* name;
    // The hint is opened and closed again before any play, so the record must remember its use and
    // not whether it is open at the clear.
    bool hintOnAndOff;
    const char* record;
  };
  const Case cases[] = {{"without hints", false, "MC3"}, {"with hints", true, "MH3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetCleared(GameMode::normal66, 3);
    // Starting from 5 tells adding from overwriting: 5 + 10 gives 15.
    SaveData::SetHaveTicket(5);
    OpenBoard(boards::kTwoPairs, false, GameMode::normal66, 3);
    backend->Put("StageClear", {});  // nobody's record, so ours is the second
    if (c.hintOnAndOff) {
      ASSERT_TRUE(driver().Tap("Canvas/Controls/Hint"));
      ASSERT_TRUE(driver().Tap("Canvas/Controls/Hint"));
    }
    ErasePair({1, 1}, {1, 2});
    ErasePair({2, 1}, {2, 2});
    ASSERT_TRUE(game()->isClear);
    EXPECT_EQ(SaveData::GetStageState(3), StageState::PerfectClear);
    EXPECT_EQ(SaveData::GetStageState(4), StageState::Select);
    EXPECT_EQ(SaveData::HaveTicket(), 15);
    // Written together, and on disk.
    engine::Settings reopened(SaveData::Store().File());
    // A second store on the same file sees only what has reached the disk. The 3 in the key is the
    // stage, the value 3 is the stored form of PerfectClear, and the default -1 would reveal a
    // missing key.
    EXPECT_EQ(reopened.GetInt("StageClearSaveMin3", -1), 3);
    EXPECT_EQ(reopened.GetInt("HaveTicketSave", -1), 15);
    EXPECT_TRUE(driver().IsActive("Canvas/Reward"));
    EXPECT_EQ(driver().TextOf("Canvas/Reward/Num"), "+10");
    EXPECT_TRUE(driver().IsActive("Canvas/ClearBanner"));
    // Sending takes several frames. The limit of 100 makes a stuck request fail on the record
    // count below instead of hanging the test.
    for (int i = 0; i < 100 && services::NCMBManager::Pending() > 0; ++i)
      app->Step(1);
    const auto records = backend->Objects("StageClear");
    // One record was put there by the test and one came from the clear, so a record sent twice
    // would give 3.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.back().Get("Stage"), c.record);
    // Gives the next case a fresh fixture. It also runs after the last case, which leaves a live
    // fixture for the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

// Both conditions hold at once: the stage is stored as given up and the board is opened in answer
// mode. The board still counts as cleared and shows its banner; the state, the tickets and the log
// stay as they were.
TEST_F(ClearFlowTest, AClearInAnswerModeOrOfAGivenUpStageEarnsNothing) {
  SetStates(GameMode::normal66, {StageState::AnswerClear});
  SaveData::SetHaveTicket(5);
  OpenBoard(boards::kTwoPairs, true, GameMode::normal66, 0);
  ErasePair({1, 1}, {1, 2});
  ErasePair({2, 1}, {2, 2});
  ASSERT_TRUE(game()->isClear);
  EXPECT_EQ(SaveData::GetStageState(0), StageState::AnswerClear);
  EXPECT_EQ(SaveData::GetStageState(1), StageState::Select);
  EXPECT_EQ(SaveData::HaveTicket(), 5);
  EXPECT_FALSE(driver().IsActive("Canvas/Reward"));
  EXPECT_EQ(StageLog(), "");
  EXPECT_TRUE(driver().IsActive("Canvas/ClearBanner"));
}

TEST_F(ClearFlowTest, FixedBlocksVanishBeforeTheBanner) {
  OpenBoard(boards::kWithBlock, false, GameMode::block77, 0);
  // The pair is tapped by hand so that the loop below can stop on the first frame with isClear
  // set, while the fixed blocks at {1, 3} and {2, 1} are still standing.
  ASSERT_TRUE(TapTile({1, 1}));
  Settle();
  ASSERT_TRUE(TapTile({1, 2}));
  // Until the pair's "Erase" ends the board is clear but the banner waits.
  for (int i = 0; i < 60 && !game()->isClear; ++i)
    app->Step(1);
  ASSERT_TRUE(game()->isClear);
  EXPECT_TRUE(tile({1, 3})->node()->ActiveSelf());
  EXPECT_FALSE(driver().IsActive("Canvas/ClearBanner"));
  // Only the difference from this count matters, since earlier sounds may be in it.
  const int fanfares = Plays(art::FanfareSound()->name);
  for (int i = 0; i < 60 && !driver().IsActive("Canvas/ClearBanner"); ++i) {
    app->Step(1);
    // Checked again after the step, because the fanfare is allowed in the very frame that brings
    // up the banner.
    if (!driver().IsActive("Canvas/ClearBanner")) {
      EXPECT_EQ(Plays(art::FanfareSound()->name), fanfares);
    }
  }
  ASSERT_TRUE(driver().IsActive("Canvas/ClearBanner"));
  EXPECT_FALSE(tile({1, 3})->node()->ActiveSelf());
  EXPECT_FALSE(tile({2, 1})->node()->ActiveSelf());
  EXPECT_EQ(Plays(art::FanfareSound()->name), fanfares + 1);
}

TEST_F(ClearFlowTest, WithoutBlocksTheBannerShowsOneFrameAfterTheClear) {
  OpenBoard(boards::kTwoPairs);
  ErasePair({1, 1}, {1, 2});
  // The last pair is tapped by hand so that the frame in which isClear turns true can be told from
  // the next one.
  ASSERT_TRUE(TapTile({2, 1}));
  Settle();
  ASSERT_TRUE(TapTile({2, 2}));
  while (!game()->isClear)
    app->Step(1);
  EXPECT_FALSE(driver().IsActive("Canvas/ClearBanner"));
  app->Step(1);
  EXPECT_TRUE(driver().IsActive("Canvas/ClearBanner"));
}

// A browser copies the stored settings to its own storage after the flush: the banner, which
// tells the player the clear is theirs, waits for the copy, but not for a storage that never
// answers.
TEST_F(ClearFlowTest, TheBannerWaitsUntilTheDeviceHasKeptTheClear) {
  struct SlowStorage : engine::DeviceServices {
    // Pointers to the test's locals: the device takes ownership of the service, and the test still
    // needs to change the answer and read the count afterwards.
    bool* kept;
    int* keepAsked;
    engine::Reachability InternetReachability() const override {
      return engine::Reachability::NotReachable;
    }
    bool OpenURL(std::string_view) override { return false; }
    bool StoredChangesKept() const override { return *kept; }
    void KeepStoredData() override { ++*keepAsked; }
  };
  for (bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "the copy lands" : "the storage never answers");
    // True at first, so that opening the board and erasing the first pair are not held up by a
    // pending copy.
    bool kept = true;
    int keepAsked = 0;
    auto storage = std::make_unique<SlowStorage>();
    storage->kept = &kept;
    storage->keepAsked = &keepAsked;
    app->World().GetDevice().SetServices(std::move(storage));
    OpenBoard(boards::kTwoPairs);
    ErasePair({1, 1}, {1, 2});
    ASSERT_TRUE(TapTile({2, 1}));
    Settle();
    kept = false;  // the clear's flush starts a copy
    ASSERT_TRUE(TapTile({2, 2}));
    while (!game()->isClear)
      app->Step(1);
    // Exactly one request for the whole game so far: the first pair asks for none, the clear for
    // one.
    EXPECT_EQ(keepAsked, 1);
    app->Step(30);  // one second
    EXPECT_FALSE(driver().IsActive("Canvas/ClearBanner"));
    if (answers) {
      kept = true;
      // One frame is enough once the copy has landed, so the wait is checked every frame and not
      // only at its end.
      app->Step(1);
      EXPECT_TRUE(driver().IsActive("Canvas/ClearBanner"));
    } else {
      // Together with the 30 frames above this makes 89, just short of three seconds at 30 frames
      // a second. The two further frames make 91, by which time the wait has been given up and the
      // banner is up.
      app->Step(59);
      EXPECT_FALSE(driver().IsActive("Canvas/ClearBanner"));
      app->Step(2);
      EXPECT_TRUE(driver().IsActive("Canvas/ClearBanner"));
    }
    // SlowStorage points at this round's kept and keepAsked, so the fixture is rebuilt before they
    // go out of scope.
    TearDown();
    SetUp();
  }
}

TEST_F(ClearFlowTest, TheBannerAndRewardPicturesShowWithTheClearAndGoWithTheGameScreen) {
  // The reward panel is needed as well as the banner, so the board is played as stage 3 with its
  // saved states prepared.
  SetCleared(GameMode::normal66, 3);
  OpenBoard(boards::kTwoPairs, false, GameMode::normal66, 3);
  ErasePair({1, 1}, {1, 2});
  ErasePair({2, 1}, {2, 2});
  ASSERT_TRUE(driver().IsActive("Canvas/ClearBanner"));
  ASSERT_TRUE(driver().IsActive("Canvas/Reward"));
  // Weak references, so that the test does not itself keep the pictures alive; one expires when
  // its last owner lets go.
  std::vector<std::weak_ptr<const engine::Picture>> shown;
  for (const char* path : {"Canvas/ClearBanner/Ribbon", "Canvas/Reward/Rays"}) {
    SCOPED_TRACE(path);
    engine::Node* node = driver().Find(path);
    ASSERT_NE(node, nullptr);
    // A strong reference, but local to this round of the loop, so it is gone before the screen is
    // left.
    const engine::PictureRef picture = node->Get<engine::Image>()->picture;
    ASSERT_NE(picture, nullptr) << "shown without its picture";
    shown.push_back(picture);
  }
  game()->StageSelect();
  // The change of scene has to finish first, as the pictures are held while the game screen
  // exists.
  Settle();
  ASSERT_EQ(Scene(), "StageSelect");
  for (const auto& picture : shown)
    EXPECT_TRUE(picture.expired()) << "still held after the game screen went";
}

// The second clear is on another stage, which shows that the panel depends on the install's first
// clear and not on the first clear of each stage.
TEST_F(ClearFlowTest, TheReviewPanelShowsOnTheFirstClearOfTheInstallOnly) {
  OpenBoard(boards::kTwoPairs);
  ErasePair({1, 1}, {1, 2});
  ErasePair({2, 1}, {2, 2});
  EXPECT_TRUE(driver().IsActive("Canvas/ReviewDialog"));
  EXPECT_FALSE(SaveData::IsFirstClear());
  // No store address in this build: no button that could only fail.
  EXPECT_FALSE(driver().IsActive("Canvas/ReviewDialog/Box/Rate"));
  ASSERT_TRUE(driver().IsActive("Canvas/ReviewDialog/Box/Close"));

  OpenBoard(boards::kTwoPairs, false, GameMode::normal66, 1);
  ErasePair({1, 1}, {1, 2});
  ErasePair({2, 1}, {2, 2});
  EXPECT_TRUE(driver().IsActive("Canvas/ClearBanner"));
  EXPECT_FALSE(driver().IsActive("Canvas/ReviewDialog"));
}

TEST_F(ClearFlowTest, LaterClearsShowTheInterstitialRequestedAtTheStart) {
  services::OverrideReachability(engine::Reachability::ViaLocalAreaNetwork);
  BootWithBackend();
  // On a first clear the review panel would come up, as the test above shows; this test needs a
  // later one.
  SaveData::SetIsFirstClear(false);
  services::AddMobBanner* ads = MainManager::instance->addMobBanner;
  ASSERT_NE(ads, nullptr);
  // Drops any advert requested during the boot, so the one found after OpenBoard must have been
  // requested by opening the board.
  ads->interstitial.reset();
  OpenBoard(boards::kTwoPairs);
  ASSERT_NE(ads->interstitial, nullptr);
  // The advert is prepared in the background, in real time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Sleeping gives the worker real time and stepping lets the app go on meanwhile. The same
  // deadline covers the second wait below, so both together take at most about a minute.
  while (!ads->interstitial->IsLoaded() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    app->Step(1);
  }
  ASSERT_TRUE(ads->interstitial->IsLoaded());
  ErasePair({1, 1}, {1, 2});
  ErasePair({2, 1}, {2, 2});
  EXPECT_TRUE(driver().IsActive("Canvas/ClearBanner"));
  EXPECT_FALSE(driver().IsActive("Canvas/ReviewDialog"));
  // Its card is painted in the background when shown.
  while (!driver().IsActive("MainManager/Adverts/Interstitial") &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    app->Step(1);
  }
  EXPECT_TRUE(driver().IsActive("MainManager/Adverts/Interstitial"));
  // The override is global and would otherwise reach the tests that run after this one.
  services::OverrideReachability(std::nullopt);
}

// A later clear (no review panel) with an interstitial loaded, the last tile tapped and its erase
// ended; returns the engine clock at which the banner came up.
class AdvertAfterClearTest : public GameTest {
 protected:
  static constexpr const char* kAdvert = "MainManager/Adverts/Interstitial";

  void SetUp() override {
    GameTest::SetUp();
    services::OverrideReachability(engine::Reachability::ViaLocalAreaNetwork);
    BootWithBackend();
    SaveData::SetIsFirstClear(false);
    SetCleared(GameMode::normal66, 3);
    ads = MainManager::instance->addMobBanner;
    ASSERT_NE(ads, nullptr);
    // As the advert from the boot is dropped, the wait below has to allow for a null pointer until
    // the board has requested a new one.
    ads->interstitial.reset();
    OpenBoard(boards::kTwoPairs, false, GameMode::normal66, 3);
    ASSERT_TRUE(RealTimeUntil([&] { return ads->interstitial && ads->interstitial->IsLoaded(); }));
    ErasePair({1, 1}, {1, 2});
    ASSERT_TRUE(TapTile({2, 1}));
    Settle();
    ASSERT_TRUE(TapTile({2, 2}));
    // Steps one frame at a time, so bannerAt is exact to a frame. The limit is 90 frames, or three
    // seconds.
    for (int i = 0; i < 90 && !driver().IsActive("Canvas/ClearBanner"); ++i)
      app->Step(1);
    ASSERT_TRUE(driver().IsActive("Canvas/ClearBanner"));
    ASSERT_TRUE(driver().IsActive("Canvas/Reward"));
    bannerAt = driver().Clock();
  }
  void TearDown() override {
    // Cleared here rather than in each test, so it happens even when an assertion ends a test
    // early.
    services::OverrideReachability(std::nullopt);
    GameTest::TearDown();
  }

  // The card is painted on a worker: wait in real time, frame by frame.
  template <class F>
  bool RealTimeUntil(F done, int ms = 20000) {
    // Each round also moves the engine by a whole frame after about a millisecond of sleep, so the
    // engine clock can run well ahead of real time. A test that measures engine time must not wait
    // this way before its check.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      app->Step(1);
    }
    // Asked once more after the loop, so a condition met by the last step still counts when the
    // deadline has passed.
    return done();
  }

  // Not owned by the fixture. Its interstitial is replaced as adverts close and load, so it is
  // read afresh through this pointer each time.
  services::AddMobBanner* ads = nullptr;
  double bannerAt = 0;
};

TEST_F(AdvertAfterClearTest, TheBannerAndRewardStayAloneForASecondAndAHalf) {
  // Real time passes too (the card would be painted by now), but the engine clock decides.
  while (driver().Clock() - bannerAt < 1.4) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    app->Step(1);
    ASSERT_FALSE(ads->interstitial->IsShowing()) << "at " << driver().Clock() - bannerAt << " s";
    ASSERT_FALSE(driver().IsActive(kAdvert));
  }
  app->Advance(0.2f);
  // IsShowing turns true as soon as the advert is due, while its node becomes active only once the
  // card is painted, hence the separate wait.
  EXPECT_TRUE(ads->interstitial->IsShowing());
  EXPECT_TRUE(RealTimeUntil([&] { return driver().IsActive(kAdvert); }));
}

TEST_F(AdvertAfterClearTest, APressOnTheBannerBringsTheAdvertAtOnce) {
  // Three frames are about 0.1 s, far below the 1.5 s delay, so an advert showing after the press
  // must come from the press and not from the timer. The bound of 0.5 s below confirms it.
  app->Step(3);
  ASSERT_FALSE(ads->interstitial->IsShowing());
  ASSERT_TRUE(driver().PressAt({0, 0}));
  app->Step(1);
  EXPECT_TRUE(ads->interstitial->IsShowing());
  EXPECT_LT(driver().Clock() - bannerAt, 0.5);
}

TEST_F(AdvertAfterClearTest, BackClosesTheAdvertFirstThenThePanelsBelowIt) {
  // Just past the 1.5 s delay, so the advert is already due when the wait for its card begins.
  app->Advance(1.6f);
  ASSERT_TRUE(RealTimeUntil([&] { return driver().IsActive(kAdvert); }));
  driver().PressBack();
  EXPECT_FALSE(driver().IsActive(kAdvert));
  EXPECT_TRUE(driver().IsActive("Canvas/Reward")) << "the advert went, not the panel under it";
  EXPECT_EQ(Scene(), "Game");
  // Closed as by its own control: the next advert is loading.
  EXPECT_TRUE(RealTimeUntil([&] { return ads->interstitial && ads->interstitial->IsLoaded(); }));
  // The same key now reaches the reward panel, as nothing lies above it any more. Each press
  // closes one layer and neither leaves the game scene.
  driver().PressBack();
  EXPECT_FALSE(driver().IsActive("Canvas/Reward"));
  EXPECT_EQ(Scene(), "Game");
}

TEST_F(AdvertAfterClearTest, BackWhileTheCardIsStillPaintedKeepsItOff) {
  app->Advance(1.6f);
  // The advert is due but its card is not waited for, so Back arrives while the painting may still
  // be going on.
  ASSERT_TRUE(ads->interstitial->IsShowing());
  driver().PressBack();
  // Closing may replace the advert or leave none, so a null pointer is accepted as not showing.
  EXPECT_FALSE(ads->interstitial && ads->interstitial->IsShowing());
  // Real time for the worker to finish the card, then five frames in which a late result could
  // still bring it up.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  app->Step(5);
  EXPECT_FALSE(driver().IsActive(kAdvert));
  EXPECT_TRUE(driver().IsActive("Canvas/Reward"));
}

TEST_F(ClearFlowTest, NextStage) {
  // Normal mode before the clear: nothing.
  OpenStage(GameMode::normal66, 0, false);
  game()->GoNextStage();
  Settle();
  EXPECT_EQ(CurrentSelection().nowSelectStage, 0);
  // The selection alone could look unchanged while a reload is under way; no fade means that none
  // was started.
  EXPECT_FALSE(Fade()->IsShowing());

  // Answer mode before the clear: stage 2, in normal mode while it is unsolved.
  SetStates(GameMode::normal66, {StageState::AnswerClear, StageState::Select});
  OpenStage(GameMode::normal66, 0, true);
  ASSERT_TRUE(driver().Tap("Canvas/Controls/AnswerMode/Next"));
  app->Advance(2 * MainManager::instance->fadeTime + 0.2f);
  // Stages are counted from 0, so index 1 is stage 2.
  EXPECT_EQ(CurrentSelection().nowSelectStage, 1);
  EXPECT_FALSE(MyGameManager::AnswerMode());

  // The last stage of the table: nothing.
  const int32_t last = TableLength(GameMode::normal66) - 1;
  OpenStage(GameMode::normal66, last, true);
  game()->GoNextStage();
  Settle();
  EXPECT_EQ(CurrentSelection().nowSelectStage, last);
  EXPECT_EQ(Scene(), "Game");
}

TEST_F(ClearFlowTest, HierarchyPathsNameEachAncestorsOwnActiveFlag) {
  OpenBoard(boards::kMixed);
  engine::Node* top = driver().Find("Canvas/Board");
  engine::Node* mid = top->AddChild("Mid");
  engine::Node* leaf = mid->AddChild("Leaf");
  // Only Mid is switched off. The path gives each ancestor's own flag, so Board stays active, and
  // the leaf is named without a flag.
  mid->SetActive(false);
  EXPECT_EQ(MyGameManager::GetHierarchyPath(leaf),
            "Canvas(active)/Board(active)/Mid(nonActive)/Leaf");
}

}  // namespace
}  // namespace pairpath::testing
