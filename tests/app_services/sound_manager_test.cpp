#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "app/save_data.h"
#include "app/sound_manager.h"
#include "engine/audio_source.h"
#include "engine/settings.h"
#include "platform/headless_app.h"
#include "test_support/temp_folder.h"

namespace pairpath {
namespace {

// Makes a clip of 100 zero samples; the tests tell clips apart by name or by pointer.
engine::AudioClipRef Clip(const char* name) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = name;
  c->samples.assign(100, 0);
  return c;
}

class SoundManagerTest : public ::testing::Test {
 protected:
  // A store of its own, so the switches start from the scene's values and no player's settings
  // are touched.
  void SetUp() override {
    dir = temp.Path();
    store = std::make_unique<engine::Settings>(dir / "settings.sqlite3");
    SaveData::SetStore(store.get());
  }
  void TearDown() override {
    SaveData::SetStore(nullptr);
    store.reset();
  }

  TempFolder temp;
  std::filesystem::path dir;
  std::unique_ptr<engine::Settings> store;
  platform::HeadlessApp app;
  engine::AudioClipRef music = Clip("music"), other = Clip("other");
  std::vector<engine::AudioClipRef> effects = {Clip("tap"), Clip("fanfare"), Clip("erase")};

  // Loads a boot scene whose manager has two tracks and three effects, and registers an empty
  // scene for the load tests. Loading scene 0 again runs the same builder and so makes a second
  // manager.
  void Build(bool bgmState) {
    app.World().Scenes().Register("Boot", 0, [this, bgmState](engine::Node* root) {
      engine::Node* n = root->AddChild("Sound");
      auto* src = n->Add<engine::AudioSource>();
      src->clip = music;
      src->playOnAwake = true;
      auto* sm = n->Add<SoundManager>();
      sm->audioSource = src;
      sm->bgmClip = {music, other};
      sm->seClip = effects;
      sm->bgmState = bgmState;
    });
    app.World().Scenes().Register("Next", 1, [](engine::Node*) {});
    ASSERT_TRUE(app.LoadScene(0));
  }
  // Gives the names of the played clips in call order. Tests clear the calls first when they want
  // to leave out the music that started with the scene.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (auto& c : const_cast<SoundManagerTest*>(this)->app.Audio().calls)
      out.push_back(c.clip);
    return out;
  }
};

TEST_F(SoundManagerTest, CallSEPlaysValidIndicesOnlyWhileEffectsAreOn) {
  Build(true);
  SoundManager* sm = SoundManager::instance;
  ASSERT_NE(sm, nullptr);
  app.Audio().calls.clear();
  struct Case {
    int index;
    bool seState;
    const char* played;  // null: nothing
  };
  // There are three effects, so 3 and -1 lie just outside either end of the valid indices.
  const Case cases[] = {{0, true, "tap"},   {1, true, "fanfare"}, {2, true, "erase"},
                        {3, true, nullptr}, {-1, true, nullptr},  {0, false, nullptr},
                        {2, false, nullptr}};
  for (const Case& c : cases) {
    app.Audio().calls.clear();
    sm->SettingChengeSE(c.seState);
    sm->CallSE(c.index);
    if (c.played)
      EXPECT_EQ(Played(), (std::vector<std::string>{c.played})) << c.index << " " << c.seState;
    else
      EXPECT_TRUE(Played().empty()) << c.index << " " << c.seState;
  }
  sm->SettingChengeSE(true);
  app.Audio().calls.clear();
  sm->CallSE(0);
  sm->CallSE(0);
  EXPECT_EQ(Played().size(), 2u) << "effects overlap; turning them back on needs no restart";
}

TEST_F(SoundManagerTest, MusicSwitchesAndIsNotRestartedForTheSameTrack) {
  Build(true);
  SoundManager* sm = SoundManager::instance;
  EXPECT_TRUE(sm->audioSource->IsPlaying());
  app.Audio().calls.clear();
  sm->CallBGM(0);
  EXPECT_TRUE(Played().empty()) << "already the current track";
  sm->CallBGM(1);
  EXPECT_EQ(Played(), (std::vector<std::string>{"other"}));
  sm->SettingChengeBGM(false);
  EXPECT_FALSE(sm->audioSource->IsPlaying());
  app.Audio().calls.clear();
  sm->SettingChengeBGM(false);
  // The track changes back from the second to the first without a sound; the clip is remembered,
  // so switching music on below plays the first one.
  sm->CallBGM(0);
  EXPECT_TRUE(Played().empty()) << "music is off";
  EXPECT_EQ(sm->audioSource->clip, music);
  sm->SettingChengeBGM(true);
  EXPECT_EQ(Played(), (std::vector<std::string>{"music"}));
  sm->CallBGM(7);  // not a track: ignored
  EXPECT_EQ(sm->audioSource->clip, music);
}

TEST_F(SoundManagerTest, MusicSetOffInTheSceneStaysSilent) {
  Build(false);
  EXPECT_FALSE(SoundManager::instance->audioSource->IsPlaying());
}

TEST_F(SoundManagerTest, ThePlayersSwitchesAreStoredAndWinOverTheScenesValuesNextRun) {
  Build(true);
  SoundManager::instance->SettingChengeBGM(false);
  SoundManager::instance->SettingChengeSE(false);
  // On disk at once: a second store on the same file reads them.
  engine::Settings reopened(store->File());
  // The default of -1 tells a stored 0 apart from a value that was never written.
  EXPECT_EQ(reopened.GetInt("BGM", -1), 0);
  EXPECT_EQ(reopened.GetInt("SE", -1), 0);

  // A second app stands in for the next run of the game, reading the same store as the first.
  platform::HeadlessApp next;
  // The first app's manager still exists. Were it left as the instance, the new scene's manager
  // would count as a later copy and remove itself.
  SoundManager::instance = nullptr;
  next.World().Scenes().Register("Boot", 0, [this](engine::Node* root) {
    engine::Node* n = root->AddChild("Sound");
    auto* src = n->Add<engine::AudioSource>();
    src->clip = music;
    src->playOnAwake = true;
    auto* sm = n->Add<SoundManager>();
    sm->audioSource = src;
    sm->seClip = effects;
  });
  ASSERT_TRUE(next.LoadScene(0));
  ASSERT_NE(SoundManager::instance, nullptr);
  EXPECT_FALSE(SoundManager::instance->bgmState);
  EXPECT_FALSE(SoundManager::instance->seState);
  EXPECT_FALSE(SoundManager::instance->audioSource->IsPlaying());
  SoundManager::instance->CallSE(0);
  for (const auto& c : next.Audio().calls)
    EXPECT_NE(c.clip, "tap");
}

TEST_F(SoundManagerTest, OneInstanceSurvivesLoadsAndLaterCopiesRemoveThemselves) {
  Build(true);
  SoundManager* first = SoundManager::instance;
  ASSERT_TRUE(app.LoadScene("Next"));
  EXPECT_EQ(SoundManager::instance, first);
  EXPECT_TRUE(first->audioSource->IsPlaying()) << "music goes on across the load";
  ASSERT_TRUE(app.LoadScene(0));  // the boot scene again makes a second copy
  // The surplus copy is gone only after a frame, so the count below has to wait for it.
  app.Step(1);
  EXPECT_EQ(SoundManager::instance, first);
  int copies = 0;
  // Looks under the persistent root as well as the scene's, so that the manager is found wherever
  // it lives after the loads.
  for (auto* root : {app.World().SceneRoot(), app.World().PersistentRoot()})
    for (size_t i = 0; i < root->ChildCount(); ++i)
      if (root->Child(i)->Get<SoundManager>())
        ++copies;
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(first->audioSource->IsPlaying());
}

// The music made on a worker: the scene starts without it and it plays once it arrives.
class BackgroundMusicTest : public SoundManagerTest {
 protected:
  ~BackgroundMusicTest() override {
    try {
      gate.set_value();  // a failed check must not leave the worker waiting
    } catch (const std::future_error&) {
    }
    // A manager that has gone no longer waits for its worker, and the maker uses this fixture.
    for (int i = 0; i < 1000 && inFlight > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  void BuildWithMaker(bool bgmState) {
    app.World().Scenes().Register("Boot", 0, [this, bgmState](engine::Node* root) {
      engine::Node* n = root->AddChild("Sound");
      auto* src = n->Add<engine::AudioSource>();
      src->playOnAwake = true;
      auto* sm = n->Add<SoundManager>();
      sm->audioSource = src;
      sm->seClip = effects;
      sm->bgmState = bgmState;
      sm->makeMusic = [this] {
        ++inFlight;
        // Only a gate the test opens: the worker may not be done at the first frame.
        opened.wait();
        madeAfterGone = managerGone.load();
        // Counted once the copy handed back exists, so that `made` and the use count together
        // tell when the handover is over.
        engine::AudioClipRef copy = music;
        ++made;
        --inFlight;
        return copy;
      };
    });
    app.World().Scenes().Register("Empty", 1, [](engine::Node*) {});
    ASSERT_TRUE(app.LoadScene(0));
  }
  // Frames in real time until `done`, or 10 s.
  template <class Done>
  bool StepUntil(Done done) {
    for (int i = 0; i < 1000; ++i) {
      app.Step(1);
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool WaitForMusic() {
    return StepUntil([] {
      return SoundManager::instance && !SoundManager::instance->bgmClip.empty() &&
             SoundManager::instance->bgmClip[0];
    });
  }
  // Whether the manager or its player still holds the music.
  bool MusicHeld() const {
    SoundManager* sm = SoundManager::instance;
    return sm->audioSource->clip == music ||
           std::find(sm->bgmClip.begin(), sm->bgmClip.end(), music) != sm->bgmClip.end();
  }
  // With music off once made: nothing holds it, and switching on makes it again and plays it.
  void CheckMusicOffIsNotHeldAndComesBack() {
    SoundManager* sm = SoundManager::instance;
    // Made, and handed back through the queue: until then the worker or the queue still holds
    // it, and switching on meanwhile would play that copy instead of making the music again.
    ASSERT_TRUE(StepUntil([&] { return made == 1 && music.use_count() == 1; }));
    EXPECT_FALSE(MusicHeld());
    EXPECT_TRUE(Played().empty());
    sm->SettingChengeBGM(true);
    ASSERT_TRUE(WaitForMusic());
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(sm->audioSource->IsPlaying());
    EXPECT_EQ(Played(), (std::vector<std::string>{"music"}));
  }
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  std::atomic<int> made{0};
  std::atomic<int> inFlight{0};
  std::atomic<bool> managerGone{false}, madeAfterGone{false};
};

TEST_F(BackgroundMusicTest, TheFirstFramesRunWithoutMusicWhichStartsWhenMade) {
  BuildWithMaker(true);
  SoundManager* sm = SoundManager::instance;
  // The gate is still shut, so these frames surely run before the music exists.
  app.Step(3);
  EXPECT_FALSE(sm->audioSource->IsPlaying());
  EXPECT_TRUE(sm->bgmClip.empty());
  gate.set_value();
  ASSERT_TRUE(WaitForMusic());
  EXPECT_EQ(sm->bgmClip, (std::vector<engine::AudioClipRef>{music}));
  EXPECT_EQ(sm->audioSource->clip, music);
  EXPECT_TRUE(sm->audioSource->IsPlaying());
  EXPECT_EQ(Played(), (std::vector<std::string>{"music"}));
}

TEST_F(BackgroundMusicTest, MusicOffFromTheStartIsNotHeldAndIsMadeAgainWhenSwitchedOn) {
  BuildWithMaker(false);
  gate.set_value();
  CheckMusicOffIsNotHeldAndComesBack();
}

TEST_F(BackgroundMusicTest, MusicSwitchedOffMeanwhileIsNotHeldAndIsMadeAgainWhenSwitchedOn) {
  BuildWithMaker(true);
  // Switching off before the gate opens guarantees that the music is still being made at that
  // moment.
  SoundManager::instance->SettingChengeBGM(false);
  gate.set_value();
  CheckMusicOffIsNotHeldAndComesBack();
}

// Each case first makes the manager drop its music and then asks for it in a different way; both
// must lead to exactly one more call of the maker.
TEST_F(BackgroundMusicTest, MusicThatPlaysNowhereIsLetGoAndMadeAgainWhenNextAskedFor) {
  struct Case {
    const char* name;
    std::function<void(SoundManager*)> askAgain;
  };
  const Case cases[] = {
      {"switched off and on",
       [](SoundManager* sm) {
         sm->SettingChengeBGM(false);
         sm->SettingChengeBGM(true);
       }},
      {"track 0 called", [](SoundManager* sm) { sm->CallBGM(0); }},
  };
  BuildWithMaker(true);
  SoundManager* sm = SoundManager::instance;
  gate.set_value();
  ASSERT_TRUE(WaitForMusic());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With no loop on the device, the manager finds its music playing nowhere and releases it
    // during the next frame.
    app.Audio().looping.clear();  // a device that plays nothing
    app.Step(1);
    EXPECT_FALSE(MusicHeld());
    // The count carries over from case to case, so the check is relative: 1 becomes 2, then 2
    // becomes 3.
    const int before = made;
    c.askAgain(sm);
    ASSERT_TRUE(WaitForMusic());
    EXPECT_EQ(made, before + 1);
    EXPECT_EQ(sm->audioSource->clip, music);
    EXPECT_TRUE(sm->audioSource->IsPlaying());
  }
}

TEST_F(BackgroundMusicTest, MusicADevicePlaysIsKeptWhileSwitchedOffSoTheDeviceGetsNoSecondCopy) {
  BuildWithMaker(true);
  SoundManager* sm = SoundManager::instance;
  gate.set_value();
  ASSERT_TRUE(WaitForMusic());
  // Frames are run between the switches so that the manager has the chance to drop the music; here
  // the device's loop is left in place, unlike in the test above.
  app.Step(3);
  sm->SettingChengeBGM(false);
  app.Step(3);
  EXPECT_TRUE(MusicHeld());
  sm->SettingChengeBGM(true);
  app.Step(3);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(sm->audioSource->clip, music);
  EXPECT_TRUE(sm->audioSource->IsPlaying());
}

TEST_F(BackgroundMusicTest, MusicMadeForAManagerThatHasGoneIsDropped) {
  BuildWithMaker(true);
  // The manager goes while the worker is still making the music.
  std::thread opener([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gate.set_value();
  });
  SoundManager::instance->node()->Destroy();
  app.Step(1);
  // The thread uses the fixture's gate and must be joined before its object is destroyed, so this
  // comes ahead of the checks.
  opener.join();
  EXPECT_EQ(SoundManager::instance, nullptr);
  app.Step(3);
  EXPECT_TRUE(Played().empty());
}

// The player goes only with the program: its end must not wait for music still being made
// (a second or more on a slow machine's first start).
TEST_F(BackgroundMusicTest, TheManagersEndDoesNotWaitForMusicStillBeingMade) {
  BuildWithMaker(true);
  // Opens the gate once the manager has gone, or after 5 s if its end waits for the worker.
  std::thread opener([this] {
    for (int i = 0; i < 500 && !managerGone; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    gate.set_value();
  });
  SoundManager::instance->node()->Destroy();
  app.Step(1);
  managerGone = true;
  opener.join();
  ASSERT_TRUE(StepUntil([this] { return made == 1; }));
  EXPECT_TRUE(madeAfterGone);
  EXPECT_EQ(SoundManager::instance, nullptr);
}

}  // namespace
}  // namespace pairpath
