/*
 * Checks that the current selection, the stage answers and the `instance` pointers belong to the
 * innermost living AppContext. Contexts nest like a stack: making one puts fresh state in place,
 * and its end brings back what was there before. A death test adds that reaching an instance from
 * another thread stops a debug build.
 */
#include "app/app_context.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/main_manager.h"
#include "app/sound_manager.h"
#include "stages/stage_data.h"

namespace pairpath {
namespace {

AnswerTable OneAnswer() {
  return {AnswerSequence{EraseSearchResult{{1, 1}, {1, 2}, {}}}};
}

TEST(AppContext, AMadeContextHoldsTheRunsStateUntilItGoes) {
  Selection& before = CurrentSelection();
  before.gameMode = GameMode::normal88;
  StageData::SetAnswerData(OneAnswer());
  {
    AppContext context;
    EXPECT_EQ(&CurrentSelection(), &context.stages.selection);
    EXPECT_EQ(CurrentSelection().gameMode, GameMode::normal66);
    CurrentSelection().gameMode = GameMode::normal88;
    EXPECT_EQ(StageData::AnswerData(), nullptr) << "a fresh context has loaded no answers";

    // The manager's selection and the `instance` names are the context's.
    MainManager manager;
    MainManager::instance = &manager;
    manager.nowSelectStage = 4;
    EXPECT_EQ(context.mainManager, &manager);
    EXPECT_EQ(context.stages.selection.nowSelectStage, 4);
    EXPECT_EQ(SoundManager::instance.get(), nullptr);
    {
      AppContext inner;
      EXPECT_EQ(MainManager::instance.get(), nullptr);
      EXPECT_EQ(&CurrentSelection(), &inner.stages.selection);
    }
    EXPECT_EQ(MainManager::instance.get(), &manager);
    EXPECT_EQ(CurrentSelection().nowSelectStage, 4);
    // `manager` is declared after `context` and so is destroyed first; the context's pointer to it
    // has to be let go here.
    MainManager::instance = nullptr;
  }
  // What was in place before comes back untouched.
  EXPECT_EQ(&CurrentSelection(), &before);
  EXPECT_EQ(CurrentSelection().gameMode, GameMode::normal88);
  ASSERT_NE(StageData::AnswerData(), nullptr);
  EXPECT_EQ(StageData::AnswerData()->size(), 1u);
  StageData::ClearAnswerData();
  // `before` refers to the selection outside any context of this test, so this resets it for later
  // tests in the process.
  before = {};
}

TEST(AppContextDeathTest, AnInstanceReachedOffTheMainThreadStopsADebugBuild) {
  // The threadsafe style runs the test binary anew for the child instead of going on from a bare
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEBUG_DEATH(
      {
        AppContext context;
        std::thread([] { (void)SoundManager::instance.get(); }).join();
      },
      "main-thread object");
  // The main thread itself passes.
  AppContext context;
  EXPECT_EQ(SoundManager::instance.get(), nullptr);
}

}  // namespace
}  // namespace pairpath
