/*
 * Boots the app, goes from the title through the mode and stage buttons into a game, erases the
 * pairs of the stored answer, and checks the outcome. The checks cover the saved stage states, the
 * ticket balance and the play-log record. Three modes take turns in one test body, with a fresh
 * setup between them, so the 10 tickets come from a single clear.
 */
#include <gtest/gtest.h>

#include "app/main_manager.h"
#include "engine/settings.h"
#include "game_fixture.h"
#include "stages/stage_data.h"

namespace pairpath::testing {
namespace {

using EndToEndTest = GameTest;

// From the title by taps into stage 1 of each mode, cleared by tapping the stored answer's pairs.
TEST_F(EndToEndTest, StageOneOfEveryModeFromTheTitleToItsClear) {
  const GameMode modes[] = {GameMode::normal66, GameMode::normal88, GameMode::block77};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(GetTypeTag(modes[i]));
    BootWithBackend();
    SaveData::Store().SetInt("HELPKEY", 1);
    const float fades = 2 * MainManager::instance->fadeTime + 0.2f;
    ASSERT_TRUE(driver().Tap("Canvas/Start"));
    app->Advance(fades);
    ASSERT_TRUE(driver().Tap("Canvas/Modes/Mode" + std::to_string(i)));
    app->Advance(fades + 1.5f);
    ASSERT_TRUE(driver().Tap("Canvas/Grid/Button0")) << driver().LastError();
    app->Advance(fades);
    ASSERT_EQ(Scene(), "Game");
    EXPECT_FALSE(MyGameManager::AnswerMode());

    const AnswerSequence steps = StageData::AnswerData()->at(0);
    for (const EraseSearchResult& step : steps)
      ErasePair(step.origin, step.target);
    app->Advance(1.0f);
    ASSERT_TRUE(game()->isClear);
    EXPECT_TRUE(driver().IsActive("Canvas/ClearBanner"));
    EXPECT_EQ(SaveData::GetStageState(0), StageState::PerfectClear);
    EXPECT_EQ(SaveData::GetStageState(1), StageState::Select);
    EXPECT_EQ(SaveData::HaveTicket(), 10);
    EXPECT_EQ(StageLog(), GetTypeTag(modes[i]) + "C0");
    // The framework runs SetUp before the body and TearDown after it, so this order keeps the
    // calls paired.
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace pairpath::testing
