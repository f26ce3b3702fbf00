/*
 * Drives the game screen through its opening in a running app and checks what the player then sees
 * and what gets saved. A test opens a stage by mode and index, or a board from its text, then
 * reads the scene through node paths and the game object directly. Setup such as helpSeen or
 * SetStates has to come before the call that opens the screen. Scene changes are waited out by
 * advancing two fade times plus a small margin.
 */
#include <gtest/gtest.h>

#include "app/main_manager.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "game_fixture.h"
#include "stages/stage_data.h"

namespace pairpath::testing {
namespace {

using StartUpTest = GameTest;

TEST_F(StartUpTest, CaptionsInBothLanguagesAndTheThreeModes) {
  struct Case {
    const char* lang;
    GameMode mode;
    int32_t stage;
    const char* caption;
  };
  const Case cases[] = {
      {"ja", GameMode::normal66, 0, "6×6の盤面 1"},
      {"en", GameMode::normal66, 0, "6×6 Stage1"},
      {"ja", GameMode::normal88, 4, "8×8の盤面 5"},
      {"en", GameMode::normal88, 4, "8×8 Stage5"},
      {"ja", GameMode::block77, 11, "固定牌入り盤面 12"},
      {"en", GameMode::block77, 11, "Fixed board Stage12"},
  };
  // Stage indexes count from zero and captions from one, so index 4 reads as Stage5. The board's
  // text must equal the stored stage, which also shows that opening changes no cell.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Language(c.lang);
    OpenStage(c.mode, c.stage, false);
    EXPECT_EQ(driver().TextOf("Canvas/StageNum"), c.caption);
    EXPECT_EQ(game()->gameUtil->ToString(), StageData::Data(c.mode)->at(c.stage));
  }
}

TEST_F(StartUpTest, ObjectGroupsFollowTheMode) {
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer ? "answer mode" : "normal mode");
    OpenStage(GameMode::normal66, 0, answer);
    EXPECT_EQ(driver().IsActive("Canvas/Controls/Normal"), !answer);
    EXPECT_EQ(driver().IsActive("Canvas/Controls/AnswerMode"), answer);
    EXPECT_EQ(driver().IsActive("Canvas/Controls/AnswerMode/Search"), answer);
    EXPECT_TRUE(driver().IsActive("Canvas/Controls/Undo"));
    EXPECT_TRUE(driver().IsActive("Canvas/Controls/Restart"));
    EXPECT_EQ(driver().TextOf("Canvas/Controls/Hint/State"), "OFF");
  }
}

TEST_F(StartUpTest, TheHelpPanelShowsOnTheFirstGameScreenOnly) {
  helpSeen = false;
  OpenBoard(boards::kMixed);
  EXPECT_TRUE(driver().IsActive("Canvas/Help"));
  EXPECT_EQ(SaveData::Store().GetInt("HELPKEY", 0), 1);
  // Not flushed for it: a second store on the same file does not see it yet.
  EXPECT_FALSE(engine::Settings(SaveData::Store().File()).HasKey("HELPKEY"));
  ASSERT_TRUE(driver().Tap("Canvas/Help/Box/Close"));
  EXPECT_FALSE(driver().IsActive("Canvas/Help"));

  OpenBoard(boards::kMixed);
  EXPECT_FALSE(driver().IsActive("Canvas/Help"));
}

TEST_F(StartUpTest, EscClosesTheTopmostPanelThenLeavesForTheList) {
  helpSeen = false;
  OpenBoard(boards::kMixed);
  // Both panels are open at once here. Each back press takes one of them, help first, and the
  // scene must still be Game after the second press.
  game()->noEraseDialog->SetActive(true);
  driver().PressBack();
  EXPECT_FALSE(driver().IsActive("Canvas/Help"));
  EXPECT_TRUE(game()->noEraseDialog->ActiveSelf());
  driver().PressBack();
  EXPECT_FALSE(game()->noEraseDialog->ActiveSelf());
  EXPECT_EQ(Scene(), "Game");
  driver().PressBack();
  app->Advance(2 * MainManager::instance->fadeTime + 0.2f);
  EXPECT_EQ(Scene(), "StageSelect");
}

TEST_F(StartUpTest, AStageWithNoTilesIsClearedAtStartUp) {
  // Only index 0 gets a state. Opening the empty board must both finish it as PerfectClear and set
  // index 1 to Select.
  SetStates(GameMode::normal66, {StageState::Select});
  OpenBoard(boards::kEmpty, false, GameMode::normal66, 0);
  EXPECT_TRUE(game()->isClear);
  EXPECT_EQ(SaveData::GetStageState(0), StageState::PerfectClear);
  EXPECT_EQ(SaveData::GetStageState(1), StageState::Select);
}

TEST_F(StartUpTest, RestartAfterAFirstClearOpensInAnswerMode) {
  CurrentSelection().gameMode = GameMode::normal66;
  OpenStage(GameMode::normal66, 0, false);
  // Clear stage 1 through the board it shows, by its stored answer.
  CurrentSelection().gameMode = GameMode::normal66;
  for (const EraseSearchResult& step : StageData::AnswerData()->at(0)) {
    // Taps are refused while the selected tile rises, so the origin gets 0.25 s to finish a rise
    // of about 0.16 s before the target is tapped. The longer wait after the target lets the pair
    // vanish.
    ASSERT_TRUE(TapTile(step.origin));
    app->Advance(0.25f);
    ASSERT_TRUE(TapTile(step.target));
    app->Advance(0.6f);
  }
  Settle();
  ASSERT_TRUE(game()->isClear);
  // The first clear of the install asks for a review over the screen.
  ASSERT_TRUE(driver().Tap("Canvas/ReviewDialog/Box/Close"));
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Restart"));
  app->Advance(2 * MainManager::instance->fadeTime + 0.2f);
  EXPECT_TRUE(MyGameManager::AnswerMode());
  EXPECT_FALSE(game()->isClear);
  EXPECT_TRUE(driver().IsActive("Canvas/Controls/AnswerMode"));
}

TEST_F(StartUpTest, AScreenWithoutAUsableStageGoesBackToTheList) {
  const char* sources[] = {"", "5|5|1,2,3", "not a stage"};
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    // Cleared in each round, or a message from an earlier source would satisfy the check below.
    engine::Log::ClearRecent();
    OpenBoard(source);
    app->Advance(2 * MainManager::instance->fadeTime + 0.2f);
    EXPECT_EQ(Scene(), "StageSelect");
    EXPECT_TRUE(engine::Log::Contains("game screen:"));
  }
}

}  // namespace
}  // namespace pairpath::testing
