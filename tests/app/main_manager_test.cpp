/*
 * Follows MainManager from the boot scene on: what start-up stores, how scene changes fade, sound
 * or get dropped, what GameStart leaves for the game screen, and how answer texts are parsed or
 * fetched. Most cases boot the app, ask for a change and then advance its clock to a chosen point
 * of the fade. Two further fixtures register their own boot scene under the same name and index,
 * to supply answer texts directly or to hold back the replies to fetches. The current mode is
 * shared state that decides which answers and stage tables are read, so tests set it before they
 * look.
 */
#include <gtest/gtest.h>

#include "app/main_manager.h"
#include "app/save_data.h"
#include "app/scene_event_caller.h"
#include "app_fixture.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "game/my_game_manager.h"
#include "stages/answer_text.h"
#include "stages/embedded_content.h"
#include "stages/stage_data.h"

namespace pairpath::testing {
namespace {

using MainManagerTest = AppTest;

TEST_F(MainManagerTest, StartUpOpensStageZeroOfEveryModeGrantsBackgroundZeroAndLoadsAnswers) {
  // Stage 0 of the 8×8 mode was already cleared: start-up must not take that back.
  SetStates(GameMode::normal88, {StageState::PerfectClear});
  ASSERT_TRUE(app->LoadScene(0));

  engine::Settings& store = SaveData::Store();
  EXPECT_EQ(store.GetInt("StageClearSaveMin0", -1), 1);
  // The value 3 is PerfectClear, written above, while the other two modes get 1, which is Select.
  // The 8×8 key carries no mode word.
  EXPECT_EQ(store.GetInt("StageClearSave0", -1), 3);
  EXPECT_EQ(store.GetInt("StageClearSaveBlock0", -1), 1);
  EXPECT_FALSE(store.HasKey("StageClearSaveMin1"));
  EXPECT_EQ(store.GetInt("HaveBackGroundSave0", -1), 1);
  // Start-up leaves the current mode at block77, although SetUp had reset the selection. A test
  // that needs another mode has to set it after booting.
  EXPECT_EQ(CurrentSelection().gameMode, GameMode::block77);

  // Parsed on first use, the answers are exactly those of the shipped texts.
  for (int32_t i = 0; i < kGameModeCount; ++i) {
    const auto mode = static_cast<GameMode>(i);
    // AnswerData and Data without an argument follow the current mode, so it is switched before
    // each comparison.
    CurrentSelection().gameMode = mode;
    ASSERT_NE(StageData::AnswerData(), nullptr) << GetTypeTag(mode);
    const AnswerTable expected = ParseAnswerText(EmbeddedAnswerText(mode));
    EXPECT_EQ(*StageData::AnswerData(), expected) << GetTypeTag(mode);
    // Answers are looked up by stage index, so each mode needs as many answer sequences as stages.
    EXPECT_EQ(StageData::AnswerData()->size(), StageData::Data()->size()) << GetTypeTag(mode);
  }

  // The writes were flushed: a second store on the same file sees them.
  engine::Settings reopened(store.File());
  EXPECT_EQ(reopened.GetInt("StageClearSaveMin0", -1), 1);
  EXPECT_EQ(reopened.GetInt("HaveBackGroundSave0", -1), 1);
}

TEST_F(MainManagerTest, TheTitleOpensOnTheFirstFrameWithoutFadeOrSound) {
  ASSERT_TRUE(app->LoadScene(0));
  // Loading the boot scene does not open the title yet; that change waits for the first frame.
  EXPECT_NE(Scene(), "Title");
  app->Step(1);
  EXPECT_EQ(Scene(), "Title");
  EXPECT_FALSE(Fade()->IsShowing());
  EXPECT_EQ(Fade()->Opacity(), 0);
  EXPECT_EQ(Taps(), 0);
}

TEST_F(MainManagerTest, AnotherSceneOpenedFirstGoesThroughTheBootSceneToTheTitle) {
  ASSERT_TRUE(app->LoadScene("Game"));
  // The game scene has no manager of its own. The first frame leads to the boot scene, which makes
  // one, and the second to the title.
  EXPECT_EQ(MainManager::instance, nullptr);
  app->Step(1);
  EXPECT_NE(MainManager::instance, nullptr);
  app->Step(1);
  EXPECT_EQ(Scene(), "Title");
}

TEST_F(MainManagerTest, ASecondManagerRemovesItself) {
  Boot();
  MainManager* first = MainManager::instance;
  ASSERT_TRUE(app->LoadScene(0));
  app->Step(2);
  // Loading scene 0 again builds another manager. The first one has outlived its scene and stays
  // the instance, so pointers to it remain valid.
  EXPECT_EQ(MainManager::instance, first);
  EXPECT_EQ(Scene(), "Title");
}

TEST_F(MainManagerTest, LeavingTheTitleCoversLoadsAndUncoversOverTheFadeTime) {
  Boot();
  ASSERT_TRUE(driver().Tap("Canvas/Start"));
  // The start button's own sound and the scene change's.
  EXPECT_EQ(Taps(), 2);
  EXPECT_TRUE(Fade()->IsShowing());

  // The waits add up from the tap: at 0.6 s the screen is still being covered, at 0.75 s the new
  // scene is in, at 1.25 s it is still uncovering and at 1.5 s the fade is over. A different
  // fadeTime can call for different waits here.
  app->Advance(0.6f);
  EXPECT_EQ(Scene(), "Title");
  EXPECT_GT(Fade()->Opacity(), 0.8f);
  app->Advance(0.15f);
  EXPECT_EQ(Scene(), "StageTypeSelect");
  EXPECT_TRUE(Fade()->IsShowing());

  // While the new screen uncovers, every change is dropped, silently.
  app->Advance(0.5f);
  ASSERT_TRUE(Fade()->IsShowing());
  MainManager::instance->SceneChenge("Title");
  app->Step(1);
  EXPECT_EQ(Scene(), "StageTypeSelect");
  EXPECT_EQ(Taps(), 2);

  app->Advance(0.25f);
  EXPECT_FALSE(Fade()->IsShowing());
  EXPECT_EQ(Fade()->Opacity(), 0);
}

TEST_F(MainManagerTest, ARequestDuringTheCoverIsDroppedWithoutSound) {
  Boot();
  MainManager::instance->SceneChenge("StageTypeSelect");
  EXPECT_EQ(Taps(), 1);
  app->Advance(0.3f);
  MainManager::instance->SceneChenge("StageSelect");
  // The count stays at 1 because the dropped request makes no sound. The first target is kept, not
  // replaced by the later one.
  EXPECT_EQ(Taps(), 1);
  app->Advance(1.5f);
  EXPECT_EQ(Scene(), "StageTypeSelect");
}

TEST_F(MainManagerTest, TheTitleIsEnteredAtOnceWithSoundButNoFade) {
  Boot();
  Go("StageTypeSelect");
  const int before = Taps();
  ASSERT_TRUE(driver().Tap("Canvas/Back"));
  EXPECT_EQ(Scene(), "Title");
  // One sound comes from the button and one from the scene change. The scene is already the title
  // here, with no frame stepped in between.
  EXPECT_EQ(Taps(), before + 2);
  EXPECT_FALSE(Fade()->IsShowing());
  app->Advance(1.0f);
  EXPECT_FALSE(Fade()->IsShowing());
}

TEST_F(MainManagerTest, AnUnknownSceneIsRefusedBeforeTheScreenIsCovered) {
  Boot();
  MainManager::instance->SceneChenge("NoSuchScene");
  // The name is checked before the fade and the sound begin, so a wrong one cannot leave the
  // player behind a covered screen.
  EXPECT_FALSE(Fade()->IsShowing());
  EXPECT_EQ(Taps(), 0);
  app->Advance(1.0f);
  EXPECT_EQ(Scene(), "Title");
}

TEST_F(MainManagerTest, GameStartStoresItsValuesEvenWhenItsSceneChangeIsDropped) {
  Boot();
  CurrentSelection().gameMode = GameMode::normal88;
  MainManager::instance->SceneChenge("StageTypeSelect");
  // The change to StageTypeSelect is already under way, so the one asked for in here is dropped.
  // Index, stage text and answer mode are stored all the same, and the next game screen would use
  // them.
  MainManager::instance->GameStart(5, true);
  EXPECT_EQ(CurrentSelection().nowSelectStage, 5);
  EXPECT_EQ(MainManager::instance->nowSelectStage, 5);
  EXPECT_EQ(MyGameManager::StageSource(), StageData::BigData()[5]);
  EXPECT_TRUE(MyGameManager::AnswerMode());
  app->Advance(2.0f);
  EXPECT_EQ(Scene(), "StageTypeSelect");
}

TEST_F(MainManagerTest, AGameLoadUnderWayOpensTheMostRecentGameStart) {
  Boot();
  CurrentSelection().gameMode = GameMode::normal66;
  MainManager::instance->GameStart(2, false);
  app->Advance(0.2f);
  // This comes 0.2 s into the cover started by the first call. Its own scene change is dropped,
  // but the game scene reads the stored values only when it loads, so stage 7 with answer mode on
  // replaces stage 2.
  MainManager::instance->GameStart(7, true);
  app->Advance(1.5f);
  EXPECT_EQ(Scene(), "Game");
  EXPECT_EQ(CurrentSelection().nowSelectStage, 7);
  EXPECT_EQ(MyGameManager::StageSource(), StageData::MiniData()[7]);
  EXPECT_TRUE(MyGameManager::AnswerMode());
  app->World().GetDevice().SetLanguageOverride("en");
  // The screen counts stages from one, so index 7 is shown as Stage8.
  EXPECT_EQ(driver().TextOf("Canvas/StageNum"), "6×6 Stage8");
}

TEST_F(MainManagerTest, DebugModePlaysTheFixedStageButKeepsTheRequestedIndex) {
  Boot();
  MainManager::instance->DebugMode = true;
  CurrentSelection().gameMode = GameMode::block77;
  MainManager::instance->GameStart(12, false);
  EXPECT_EQ(MyGameManager::StageSource(), MainManager::kDebugStage);
  EXPECT_EQ(CurrentSelection().nowSelectStage, 12);
  EXPECT_FALSE(MyGameManager::AnswerMode());
}

TEST_F(MainManagerTest, TypeTagsFollowTheCurrentMode) {
  // The values 3 and -1 lie just outside the three modes and give an empty tag rather than a
  // failure.
  const struct {
    int mode;
    const char* tag;
  } cases[] = {{0, "M"}, {1, "B"}, {2, "S"}, {3, ""}, {-1, ""}};
  for (const auto& c : cases) {
    CurrentSelection().gameMode = static_cast<GameMode>(c.mode);
    EXPECT_EQ(MainManager::GetTypeTag(), c.tag) << c.mode;
    EXPECT_EQ(MainManager::GetTypeTag(static_cast<GameMode>(c.mode)), c.tag) << c.mode;
  }
}

// A boot scene with answer texts of our own making.
class AnswerLoadingTest : public AppTest {
 protected:
  void BootWith(std::vector<std::string> texts) {
    // The texts are kept in a member because the scene builder captures `this` and reads them
    // later, when the scene loads.
    texts_ = std::move(texts);
    // Takes the place of the app's own boot scene, so that LoadScene(0) builds this one. The
    // position of a text in the list is the value of its mode.
    app->World().Scenes().Register("Boot", 0, [this](engine::Node* root) {
      auto* m = root->AddChild("MainManager")->Add<MainManager>();
      for (const std::string& t : texts_)
        m->answerTextResources.push_back(t);
    });
    ASSERT_TRUE(app->LoadScene(0));
  }
  size_t Answers(GameMode mode) {
    CurrentSelection().gameMode = mode;
    // 999 means that there is no table at all, while 0 is a table that exists but is empty.
    return StageData::AnswerData() ? StageData::AnswerData()->size() : 999;
  }
  std::vector<std::string> texts_;
};

const char* const kPairA = R"({"origin":{"y":1,"x":1},"target":{"y":1,"x":2},"root":[]})";
const char* const kPairB =
    R"({"origin":{"y":2,"x":1},"target":{"y":3,"x":2},"root":[{"y":3,"x":1}]})";

TEST_F(AnswerLoadingTest, BlankLinesTakeNoIndexAndCarriageReturnsAreIgnored) {
  // A line holds the answers of one stage and @ separates its pairs. Here lineA gives stage 0 two
  // pairs, and kPairB alone gives stage 1 a single one.
  const std::string lineA = std::string(kPairA) + "@" + kPairB;
  BootWith({lineA + "\n\n" + kPairB + "\n", lineA + "\r\n" + kPairB + "\r\n", kPairA});
  EXPECT_EQ(Answers(GameMode::normal66), 2u);
  EXPECT_EQ(Answers(GameMode::normal88), 2u);
  EXPECT_EQ(Answers(GameMode::block77), 1u);
  CurrentSelection().gameMode = GameMode::normal88;
  const AnswerTable& t = *StageData::AnswerData();
  ASSERT_EQ(t.size(), 2u);
  ASSERT_EQ(t[0].size(), 2u);
  EXPECT_EQ(t[0][1].root.size(), 1u);
  EXPECT_EQ(t[1].size(), 1u);
  // Only kPairB starts at y 2, so this shows that the second line became stage 1.
  EXPECT_EQ(t[1][0].origin.y, 2);
}

TEST_F(AnswerLoadingTest, AMalformedOrMissingTextEmptiesOnlyItsModeAndIsLogged) {
  engine::Log::ClearRecent();
  // The second text breaks off inside its second pair, and the third mode gets no text at all.
  BootWith({kPairA, std::string(kPairA) + "@{\"origin\":"});
  // Nothing is parsed before a screen asks.
  EXPECT_FALSE(engine::Log::Contains("malformed"));
  EXPECT_EQ(Answers(GameMode::normal66), 1u);
  // One broken pair discards the whole mode, including the good pair before it. The result is an
  // empty table, not a null one.
  EXPECT_EQ(Answers(GameMode::normal88), 0u);
  EXPECT_EQ(Answers(GameMode::block77), 0u);
  EXPECT_TRUE(engine::Log::Contains("answer text of mode B is malformed"));
  EXPECT_TRUE(engine::Log::Contains("no answer text for mode S"));
  EXPECT_NE(MainManager::instance, nullptr);
}

// The browser's way: the answer texts come from beside the page when the test hands them over.
class FetchedAnswersTest : public AnswerLoadingTest {
 protected:
  struct Asked {
    std::string name;
    engine::FetchDone done;
  };
  // Keeps each request with its callback instead of answering it, so a test decides when and how a
  // fetch ends. The device owns this object, so the list is only borrowed from the fixture, where
  // the test can reach it.
  class HeldFiles : public engine::DeviceServices {
   public:
    explicit HeldFiles(std::vector<Asked>& asked) : asked_(asked) {}
    engine::Reachability InternetReachability() const override {
      return engine::Reachability::NotReachable;
    }
    bool OpenURL(std::string_view) override { return false; }
    bool Fetch(std::string_view name, engine::FetchDone done) override {
      asked_.push_back({std::string(name), std::move(done)});
      // True says that the request was accepted and that `done` will bring the result later.
      return true;
    }

   private:
    std::vector<Asked>& asked_;
  };
  // Hides AppTest::Boot and stops after the load, without stepping a frame. The services go in
  // first, so they are in place before the manager exists.
  void Boot() {
    app->World().GetDevice().SetServices(std::make_unique<HeldFiles>(asked));
    app->World().Scenes().Register("Boot", 0, [](engine::Node* root) {
      root->AddChild("MainManager")->Add<MainManager>()->fetchAnswerTexts = true;
    });
    ASSERT_TRUE(app->LoadScene(0));
  }
  MainManager::AnswersState StateOf(GameMode mode) {
    return MainManager::instance->GetAnswersState(mode);
  }
  std::vector<Asked> asked;
};

TEST_F(FetchedAnswersTest, AModesTextIsFetchedOnceOnItsFirstRequestAndArrivesWithAFrame) {
  using State = MainManager::AnswersState;
  Boot();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(StateOf(GameMode::normal88), State::NotAsked);
  EXPECT_EQ(Answers(GameMode::normal88), 999u);  // none yet
  MainManager::instance->RequestAnswers(GameMode::normal88);
  // The mode is already loading, so the second request adds nothing to `asked`.
  MainManager::instance->RequestAnswers(GameMode::normal88);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].name, "AnswerDataB.txt");
  EXPECT_EQ(StateOf(GameMode::normal88), State::Loading);
  // The page's script ends a fetch outside the frame loop; the text is taken in at the next frame.
  asked[0].done({true, std::string(kPairA) + "\n" + kPairB + "\n", ""});
  EXPECT_EQ(StateOf(GameMode::normal88), State::Loading);
  app->Step(1);
  EXPECT_EQ(StateOf(GameMode::normal88), State::Ready);
  EXPECT_EQ(Answers(GameMode::normal88), 2u);
  MainManager::instance->RequestAnswers(GameMode::normal88);
  // Ready is kept as well: a request for a mode that has its answers does not fetch them again.
  EXPECT_EQ(asked.size(), 1u);
  // The other modes were not asked for.
  EXPECT_EQ(StateOf(GameMode::normal66), State::NotAsked);
  EXPECT_EQ(Answers(GameMode::normal66), 999u);
}

TEST_F(FetchedAnswersTest, AFailedFetchSaysWhyAndIsTriedAgainOnTheNextRequest) {
  using State = MainManager::AnswersState;
  Boot();
  engine::Log::ClearRecent();
  MainManager::instance->RequestAnswers(GameMode::block77);
  ASSERT_EQ(asked.size(), 1u);
  asked[0].done({false, "", "Failed to fetch"});
  app->Step(1);
  EXPECT_EQ(StateOf(GameMode::block77), State::Failed);
  EXPECT_EQ(MainManager::instance->AnswersError(GameMode::block77), "Failed to fetch");
  EXPECT_TRUE(engine::Log::Contains("answer text of mode S could not be read: Failed to fetch"));
  // A failed fetch leaves no table, which reads as 999, unlike a malformed text, which leaves an
  // empty one.
  EXPECT_EQ(Answers(GameMode::block77), 999u);
  // Failed is the state that lets a request through again, so a second entry appears in `asked`.
  MainManager::instance->RequestAnswers(GameMode::block77);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].name, "AnswerDataS.txt");
  asked[1].done({true, kPairA, ""});
  app->Step(1);
  EXPECT_EQ(StateOf(GameMode::block77), State::Ready);
  EXPECT_EQ(Answers(GameMode::block77), 1u);
  // A platform that serves no files fails at once, with its reason.
  app->World().GetDevice().SetServices(nullptr);
  MainManager::instance->RequestAnswers(GameMode::normal66);
  // No frame is stepped before this check, because the state is set within the request itself.
  EXPECT_EQ(StateOf(GameMode::normal66), State::Failed);
  EXPECT_FALSE(MainManager::instance->AnswersError(GameMode::normal66).empty());
}

TEST(SceneEventCallerTest, CallRunsTheConfiguredActionsInOrderAndSkipsEmptyOnes) {
  SceneEventCaller caller;
  caller.Call();  // nothing configured
  std::string trace;
  // Calling an empty std::function throws, so Call has to pass over the null entry and still reach
  // the one after it.
  caller.actions = {[&] { trace += "a"; }, nullptr, [&] { trace += "b"; }};
  caller.Call();
  EXPECT_EQ(trace, "ab");
}

}  // namespace
}  // namespace pairpath::testing
