/*
 * Covers the mode select: the progress label of each mode, the mode buttons and the shop button.
 * Labels are filled when the scene is built, so states and balance are stored before the screen
 * opens. Opening it also moves the shared selection, and some tests replace the whole app to
 * imitate a restart or a reduced set of scenes.
 */
#include <gtest/gtest.h>

#include "app/main_manager.h"
#include "app/stage_progress.h"
#include "app/stage_type_select_manager.h"
#include "app_fixture.h"
#include "engine/world.h"
#include "scenes/app_scenes.h"
#include "scenes/registry.h"

namespace pairpath::testing {
namespace {

class StageTypeSelectTest : public AppTest {
 protected:
  void Open() {
    Boot();
    Go("StageTypeSelect");
    // The pointer belongs to this one scene; after another scene change it has to be fetched
    // again.
    manager = app->World().SceneRoot()->GetInChildren<StageTypeSelectManager>();
    ASSERT_NE(manager, nullptr);
  }
  std::string Progress(int mode) {
    return driver().TextOf("Canvas/Modes/Mode" + std::to_string(mode) + "/Progress");
  }
  StageTypeSelectManager* manager = nullptr;
};

TEST_F(StageTypeSelectTest, ProgressCountsLeadingClearedStagesGivenUpOnesIncluded) {
  // 12 done in the 8×8 mode, one of them given up; a stray cleared state after the open stage
  // does not count.
  std::vector<StageState> states(12, StageState::PerfectClear);
  states[4] = StageState::AnswerClear;
  states.push_back(StageState::Select);
  states.push_back(StageState::PerfectClear);
  SetStates(GameMode::normal88, states);
  // The unknown value 7 does not count as cleared and ends the run, so the block mode shows 1
  // although a perfect clear follows.
  SetStates(GameMode::block77,
            {StageState::AnswerClear, static_cast<StageState>(7), StageState::PerfectClear});
  Open();
  EXPECT_EQ(Progress(0), ProgressLabel(0, TableLength(GameMode::normal66)));
  EXPECT_EQ(Progress(1), ProgressLabel(12, TableLength(GameMode::normal88)));
  EXPECT_EQ(Progress(2), ProgressLabel(1, TableLength(GameMode::block77)));
  // The screen leaves the shared selection on the block mode, so a caller has to choose its mode
  // after opening it.
  EXPECT_EQ(CurrentSelection().gameMode, GameMode::block77);
}

TEST_F(StageTypeSelectTest, ProgressSurvivesARestart) {
  Boot();
  CurrentSelection().gameMode = GameMode::block77;
  SaveData::SetStageState(0, StageState::PerfectClear);
  SaveData::SetStageState(1, StageState::AnswerClear);
  app.reset();  // a new run on the same data folder

  app = std::make_unique<platform::HeadlessApp>();
  // A new app knows no scenes yet, so they are registered before Open boots it.
  scenes::RegisterScenes(app->World().Scenes());
  Open();
  // The app that wrote the two states is gone, so a 2 here can only come from the data folder.
  EXPECT_EQ(Progress(2), ProgressLabel(2, TableLength(GameMode::block77)));
}

TEST_F(StageTypeSelectTest, EveryStageClearedCountsTheWholeTable) {
  const int length = TableLength(GameMode::normal88);
  // No open stage follows the cleared ones, so the count has to stop at the end of the table.
  SetCleared(GameMode::normal88, length);
  Open();
  EXPECT_EQ(Progress(1), ProgressLabel(length, length));
}

TEST_F(StageTypeSelectTest, AModeButtonSetsTheModeEvenWhenItsSceneChangeIsDropped) {
  Open();
  MainManager::instance->SceneChenge("Title");  // loads at once, no fade
  Go("StageTypeSelect");
  // The first screen's manager went with its scene; take the new one.
  manager = app->World().SceneRoot()->GetInChildren<StageTypeSelectManager>();
  ASSERT_NE(manager, nullptr);
  // This starts a fade, and the next check makes sure it is still running when the mode button is
  // used. Without it the button's own scene change would not be dropped.
  MainManager::instance->SceneChenge("StageSelect");
  ASSERT_TRUE(Fade()->IsShowing());
  manager->Select(GameMode::normal66);
  EXPECT_EQ(CurrentSelection().gameMode, GameMode::normal66);
  app->Advance(2.0f);
  EXPECT_EQ(Scene(), "StageSelect");
}

TEST_F(StageTypeSelectTest, AModeButtonOpensThatModesStages) {
  Open();
  const int before = Taps();
  ASSERT_TRUE(driver().Tap("Canvas/Modes/Mode1"));
  EXPECT_EQ(Taps(), before + 2);
  EXPECT_EQ(CurrentSelection().gameMode, GameMode::normal88);
  app->Advance(1.6f);
  EXPECT_EQ(Scene(), "StageSelect");
  EXPECT_EQ(driver().TextOf("Canvas/Title"), "8×8Stage");
}

TEST_F(StageTypeSelectTest, TheShopButtonShowsTheBalanceAndOpensTheShop) {
  Boot();
  // The balance is stored after booting and before the screen is built, which is when the button
  // takes its number.
  SaveData::SetHaveTicket(70);
  Go("StageTypeSelect");
  EXPECT_EQ(driver().TextOf("Canvas/Shop/Tickets/Count"), "70");
  ASSERT_TRUE(driver().Tap("Canvas/Shop"));
  app->Advance(1.6f);
  EXPECT_EQ(Scene(), "Shop");
}

TEST_F(StageTypeSelectTest, WithoutAShopScreenTheShopButtonStaysAway) {
  app = std::make_unique<platform::HeadlessApp>();
  engine::SceneManager& scenes = app->World().Scenes();
  // Registers the scenes by hand and leaves out "Shop". The button is then hidden because its
  // target is not known.
  scenes.Register("Boot", scenes::kBootIndex, scenes::BuildAppBoot);
  scenes.Register("Title", 1, scenes::BuildTitle);
  scenes.Register("StageTypeSelect", 2, scenes::BuildStageTypeSelect);
  Open();
  EXPECT_FALSE(driver().IsActive("Canvas/Shop"));
}

}  // namespace
}  // namespace pairpath::testing
