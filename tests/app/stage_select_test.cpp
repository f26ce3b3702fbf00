/*
 * Drives the stage select screen through the booted app: which page it opens on, which marks a
 * stage shows, how a page change animates and what a tap on a stage starts. A test that needs
 * stored stage states writes them first, then calls Open, which loads the screen, finds its
 * manager and lets the page build finish. From there taps go through the driver, while page
 * number, button list and opacity are read from the manager. Page counts are worked out from the
 * table length, so they follow the table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/main_manager.h"
#include "app/stage_progress.h"
#include "app/stage_select_manager.h"
#include "app_fixture.h"
#include "engine/node.h"
#include "engine/world.h"
#include "game/my_game_manager.h"
#include "stages/stage_data.h"

namespace pairpath::testing {
namespace {

class StageSelectTest : public AppTest {
 protected:
  // Boots, then opens the stage select of a mode the way the mode select does.
  void Open(GameMode mode) {
    Boot();
    Go("StageTypeSelect");
    CurrentSelection().gameMode = mode;
    Go("StageSelect");
    // The lookup needs the scene loaded by the Go above. A failed ASSERT_NE leaves only this
    // function, not the test that called it.
    manager = app->World().SceneRoot()->GetInChildren<StageSelectManager>();
    ASSERT_NE(manager, nullptr);
    Settle();
  }
  // Lets a page build run to its end.
  void Settle() { app->Advance(3.0f); }
  // Buttons hidden on a short page stay in nodeList, so its size cannot stand for the number on
  // show.
  int ActiveButtons() {
    int n = 0;
    for (StageSelectNode* b : manager->nodeList)
      n += b->node()->ActiveSelf();
    return n;
  }
  // The index is the place on the page, from 0, not the stage number: on page 2, Button(0) carries
  // number 41.
  std::string Button(int i) { return "Canvas/Grid/Button" + std::to_string(i); }

  // Set by Open alone; a later Go does not refresh it.
  StageSelectManager* manager = nullptr;
};

TEST_F(StageSelectTest, WithNothingClearedTheFirstPageOpens) {
  Open(GameMode::normal66);
  const int length = TableLength(GameMode::normal66);
  EXPECT_EQ(manager->tab, 0);
  EXPECT_EQ(driver().TextOf("Canvas/Pager/Tab"), PageLabel(0, LastPage(length, 20)));
  EXPECT_EQ(driver().TextOf("Canvas/Title"), "6×6Stage");
  EXPECT_EQ(ActiveButtons(), std::min(20, length));
  EXPECT_EQ(driver().TextOf(Button(0) + "/Number"), "1");
  EXPECT_TRUE(driver().IsActive(Button(0) + "/Play"));
  EXPECT_FALSE(driver().IsActive(Button(0) + "/Lock"));
  // A table of one stage has no second button to look at.
  if (length > 1) {
    EXPECT_TRUE(driver().IsActive(Button(1) + "/Lock"));
    EXPECT_FALSE(driver().IsActive(Button(1) + "/Play"));
  }
}

TEST_F(StageSelectTest, WithEveryStageClearedTheLastPageOpens) {
  const int length = TableLength(GameMode::normal88);
  SetCleared(GameMode::normal88, length, StageState::AnswerClear);
  Open(GameMode::normal88);
  const int32_t last = LastPage(length, 20);
  EXPECT_EQ(manager->tab, last);
  EXPECT_EQ(driver().TextOf("Canvas/Pager/Tab"), PageLabel(last, last));
  EXPECT_EQ(driver().TextOf("Canvas/Title"), "8×8Stage");
  // With 45 stages and last = 2, for example, 45 − 2 × 20 = 5 buttons remain.
  EXPECT_EQ(ActiveButtons(), length - last * 20);
}

TEST_F(StageSelectTest, StateMarksAreToldApartByShape) {
  // Four states for five checked buttons: button 4 is left without one and has to come out locked.
  SetStates(GameMode::block77, {StageState::PerfectClear, StageState::AnswerClear,
                                StageState::Select, static_cast<StageState>(7)});
  Open(GameMode::block77);
  const struct {
    int button;
    bool lock, play, check, star;
  } cases[] = {
      {0, false, false, true, true},
      {1, false, false, true, false},
      {2, false, true, false, false},
      {3, false, false, false, false},  // a stored value of no state shows no mark
      {4, true, false, false, false},
  };
  for (const auto& c : cases) {
    const std::string b = Button(c.button);
    EXPECT_EQ(driver().IsActive(b + "/Lock"), c.lock) << b;
    EXPECT_EQ(driver().IsActive(b + "/Play"), c.play) << b;
    EXPECT_EQ(driver().IsActive(b + "/Check"), c.check) << b;
    EXPECT_EQ(driver().IsActive(b + "/Star"), c.star) << b;
  }
}

TEST_F(StageSelectTest, PagingWrapsAroundAndRelabels) {
  Open(GameMode::normal66);
  const int32_t last = manager->LastPage();
  // On a single page, both wraps would end where they began and prove nothing.
  ASSERT_GT(last, 0) << "needs a table of more than one page";
  ASSERT_TRUE(driver().Tap("Canvas/Pager/Prev"));
  Settle();
  EXPECT_EQ(manager->tab, last);
  EXPECT_EQ(driver().TextOf("Canvas/Pager/Tab"), PageLabel(last, last));
  // Numbers run on across pages: with last = 2 the first button reads 2 × 20 + 1 = 41.
  EXPECT_EQ(driver().TextOf(Button(0) + "/Number"), std::to_string(last * 20 + 1));
  ASSERT_TRUE(driver().Tap("Canvas/Pager/Next"));
  Settle();
  EXPECT_EQ(manager->tab, 0);
  EXPECT_EQ(driver().TextOf(Button(0) + "/Number"), "1");
  // Buttons hidden on a short last page come back, fully shown.
  EXPECT_EQ(ActiveButtons(), 20);
  for (StageSelectNode* b : manager->nodeList)
    EXPECT_EQ(b->canvasGroup->alpha, 1.0f);
}

TEST_F(StageSelectTest, APageChangeClosesOneButtonPerFrameThenHidesTheSurplusOneByOne) {
  Open(GameMode::normal66);
  const int length = TableLength(GameMode::normal66);
  // With 45 stages the last page keeps 5 buttons, so 15 of the 20 must be hidden one after
  // another.
  const int onLast = length - manager->LastPage() * 20;
  ASSERT_EQ(manager->nodeList.size(), 20u) << "needs a full first page";
  ASSERT_LT(onLast, 20) << "needs a short last page";

  ASSERT_TRUE(driver().Tap("Canvas/Pager/Prev"));
  // Close phase: in the tap's frame button 0 starts to fade out, then one more each frame.
  for (int i = 0; i < 20; ++i) {
    // Checked before the step, since the tap has already run the frame that starts button 0. The
    // next button must still be fully opaque, which pins the pace to exactly one per frame.
    EXPECT_LT(manager->nodeList[i]->canvasGroup->alpha, 1.0f) << i;
    if (i + 1 < 20) {
      EXPECT_EQ(manager->nodeList[i + 1]->canvasGroup->alpha, 1.0f) << i + 1;
    }
    app->Step(1);
  }
  // The loop also stepped once past button 19, so the label already shows the new page while all
  // 20 buttons are still active.
  EXPECT_EQ(driver().TextOf("Canvas/Pager/Tab"), PageLabel(manager->tab, manager->LastPage()));

  // Fill and hide phases: the active count falls one at a time, at least 0.05 s apart.
  std::vector<double> drops;
  int active = ActiveButtons();
  EXPECT_EQ(active, 20);
  for (int frame = 0; frame < 90; ++frame) {
    app->Step(1);
    const int now = ActiveButtons();
    ASSERT_GE(now, active - 1) << "two buttons hidden in one frame";
    if (now < active)
      drops.push_back(driver().Clock());
    active = now;
  }
  EXPECT_EQ(active, onLast);
  ASSERT_EQ(drops.size(), static_cast<size_t>(20 - onLast));
  // The gaps are taken from the driver's clock; the small tolerance absorbs rounding in the summed
  // frame times.
  for (size_t i = 1; i < drops.size(); ++i)
    EXPECT_GE(drops[i] - drops[i - 1], 0.05 - 1e-6);
  // Surplus buttons are only deactivated, ready for the next full page.
  EXPECT_EQ(manager->nodeList.size(), 20u);
}

TEST_F(StageSelectTest, OpeningOnAShortLastPageMakesOnlyItsButtons) {
  const int length = TableLength(GameMode::normal66);
  // All but the last stage are cleared, so the open stage is the very last one and decides the
  // page.
  SetCleared(GameMode::normal66, length - 1);
  Open(GameMode::normal66);
  const int onLast = length - manager->LastPage() * 20;
  EXPECT_EQ(manager->tab, manager->LastPage());
  // No full page came before, so no hidden surplus exists; after paging from a full page the list
  // would hold 20.
  EXPECT_EQ(manager->nodeList.size(), static_cast<size_t>(onLast));
  EXPECT_EQ(driver().TextOf(Button(onLast - 1) + "/Number"), std::to_string(length));
  EXPECT_TRUE(driver().IsActive(Button(onLast - 1) + "/Play"));
}

TEST_F(StageSelectTest, ALockedStageIsRefusedWithoutSound) {
  Open(GameMode::normal66);
  const int before = Taps();
  // The tap itself must land: the button accepts it and the refusal comes afterwards.
  ASSERT_TRUE(driver().Tap(Button(1)));
  // Longer than the 1.6 s in which an open stage reaches the game, so a wrongly started change
  // would show.
  app->Advance(2.0f);
  EXPECT_EQ(Taps(), before);
  EXPECT_EQ(Scene(), "StageSelect");
}

TEST_F(StageSelectTest, OpenStagesStartWithAnswerModeExactlyWhenAlreadyDone) {
  SetStates(GameMode::normal88, {StageState::AnswerClear, StageState::Select});
  const struct {
    int button;
    bool answer;
  } cases[] = {{1, false}, {0, true}};
  Open(GameMode::normal88);
  for (const auto& c : cases) {
    const int before = Taps();
    ASSERT_TRUE(driver().Tap(Button(c.button)));
    EXPECT_EQ(Taps(), before + 2);  // the button's and the scene change's
    EXPECT_EQ(CurrentSelection().nowSelectStage, c.button);
    // Both values are static and already set by the tap, before the game scene is reached.
    EXPECT_EQ(MyGameManager::AnswerMode(), c.answer);
    EXPECT_EQ(MyGameManager::StageSource(), StageData::BigData()[c.button]);
    app->Advance(1.6f);
    EXPECT_EQ(Scene(), "Game");
    Go("StageSelect");
    Settle();
  }
}

// Title is static, so the table needs no screen; mode 3 has no title and gives an empty text in
// both languages. The last part checks that the screen picks the text by device language.
TEST_F(StageSelectTest, TitlesFollowModeAndLanguage) {
  const struct {
    int mode;
    const char* jap;
    const char* other;
  } cases[] = {{0, "6×6の盤面", "6×6Stage"},
               {1, "8×8の盤面", "8×8Stage"},
               {2, "固定牌入り盤面", "Fixed board Stage"},
               {3, "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(StageSelectManager::Title(static_cast<GameMode>(c.mode), true), c.jap);
    EXPECT_EQ(StageSelectManager::Title(static_cast<GameMode>(c.mode), false), c.other);
  }
  app->World().GetDevice().SetLanguageOverride("ja_JP.UTF-8");
  Open(GameMode::block77);
  EXPECT_EQ(driver().TextOf("Canvas/Title"), "固定牌入り盤面");
}

}  // namespace
}  // namespace pairpath::testing
