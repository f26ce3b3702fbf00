/*
 * Checks the answer numbers laid over the board and the give-up flow, driving the game through its
 * controls and direct calls. The tests open a stage through the shared game fixture, then compare
 * each tile's label with the stored answer sequence: one helper fetches the sequence, one reads a
 * tile's label, and a third combines the two. Selection and saved states are shared with the game,
 * so a test sets the mode before it reads either.
 */
#include <gtest/gtest.h>

#include "app/main_manager.h"
#include "game_fixture.h"
#include "stages/stage_data.h"

namespace pairpath::testing {
namespace {

class AnswerTest : public GameTest {
 protected:
  // Has a side effect: the shared selection is left in normal66 mode. It returns the answers of
  // stage 0 only, so ExpectDue fits that stage of that mode.
  const AnswerSequence& Steps() {
    CurrentSelection().gameMode = GameMode::normal66;
    return StageData::AnswerData()->at(0);
  }
  // The number on a tile, and whether it is marked as due.
  struct Mark {
    bool shown;
    std::string number;
    bool red;
    // Separate from shown, because hiding the numbers leaves this flag on.
    bool filler;
  };
  Mark MarkOf(Posi p) {
    BlockObje* b = tile(p);
    return {b->answerRoot->ActiveSelf(), b->answerText->text,
            b->answerText->color == engine::Color(1, 0, 0, 1), b->answerFiller->ActiveSelf()};
  }
  // Every tile still on the board carries its step's number; the due steps are red.
  void ExpectDue(const std::vector<size_t>& due) {
    // The due list holds zero-based step indices, while labels count from 1: {1} means that the
    // tiles labelled "2" are red and filled, and the others on the board are neither.
    const AnswerSequence& steps = Steps();
    for (size_t k = 0; k < steps.size(); ++k) {
      const bool isDue = std::find(due.begin(), due.end(), k) != due.end();
      for (Posi p : {steps[k].origin, steps[k].target}) {
        // The tiles of an erased pair are inactive, so whatever their labels still say is not
        // checked.
        if (!tile(p)->node()->ActiveSelf())
          continue;
        const Mark m = MarkOf(p);
        EXPECT_TRUE(m.shown) << k;
        EXPECT_EQ(m.number, std::to_string(k + 1));
        EXPECT_EQ(m.red, isDue) << "step " << k + 1;
        EXPECT_EQ(m.filler, isDue) << "step " << k + 1;
      }
    }
  }
};

TEST_F(AnswerTest, TheDueStepFollowsThePlay) {
  OpenStage(GameMode::normal66, 0, true);
  // Copied rather than held by reference, as ExpectDue and the reopening below go back to the same
  // table.
  const AnswerSequence steps = Steps();
  ASSERT_GE(steps.size(), 3u);
  ExpectDue({0});
  ErasePair(steps[0].origin, steps[0].target);
  ExpectDue({1});

  // Another pair first: steps 1 and 2 (both still on the board) are due.
  OpenStage(GameMode::normal66, 0, true);
  ErasePair(steps[1].origin, steps[1].target);
  ExpectDue({0, 1});
}

TEST_F(AnswerTest, HideAndShowNameTheirActionAndKeepTheDueHighlight) {
  for (const char* lang : {"ja", "en"}) {
    SCOPED_TRACE(lang);
    Language(lang);
    OpenStage(GameMode::normal66, 0, true);
    const bool ja = std::string(lang) == "ja";
    const std::string button = "Canvas/Controls/AnswerMode/ShowAnswer";
    // The label names what the next tap will do, not the current state: it reads Hide while the
    // numbers are visible.
    EXPECT_EQ(driver().TextOf(button + "/Label"), ja ? "かくす" : "Hide");
    ASSERT_TRUE(driver().Tap(button));
    EXPECT_EQ(driver().TextOf(button + "/Label"), ja ? "こたえ" : "Answer");
    const Posi first = Steps()[0].origin;
    // Hiding switches off the number's root but not the filler, so the due tile can still be found
    // without its number.
    EXPECT_FALSE(MarkOf(first).shown);
    EXPECT_TRUE(MarkOf(first).filler);
    ASSERT_TRUE(driver().Tap(button));
    EXPECT_EQ(driver().TextOf(button + "/Label"), ja ? "かくす" : "Hide");
    EXPECT_TRUE(MarkOf(first).shown);
  }
}

TEST_F(AnswerTest, NormalModeShowsNoNumbersAndTheButtonDoesNothing) {
  OpenStage(GameMode::normal66, 0, false);
  for (BlockObje* b : game()->blockObjeList)
    EXPECT_FALSE(b->answerRoot->ActiveSelf());
  game()->ChengeAnswerView();
  // Still true after the call, so nothing was toggled.
  EXPECT_TRUE(game()->answerView);
}

// Answer mode is on here, so the missing marks come from the mismatch and not from the mode.
TEST_F(AnswerTest, AnAnswerThatDoesNotFitTheBoardMarksNothing) {
  // The debug stage is 8 x 8 stored; the 8×8 mode's answers reach row and column 8.
  OpenBoard(std::string(MainManager::kDebugStage), true, GameMode::normal88, 0);
  for (BlockObje* b : game()->blockObjeList)
    EXPECT_FALSE(b->answerRoot->ActiveSelf());
}

TEST_F(AnswerTest, GiveUpAsksFirstThenStoresTheStateSendsTheRecordAndReloadsInAnswerMode) {
  OpenStage(GameMode::normal66, 0, false);
  // Opening the hint first is what the H in the expected record MHG0 stands for.
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Hint"));
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Normal/GiveUp"));
  EXPECT_TRUE(driver().IsActive("Canvas/GiveUpDialog"));
  EXPECT_EQ(SaveData::GetStageState(0), StageState::Select);
  ASSERT_TRUE(driver().Tap("Canvas/GiveUpDialog/Box/No"));
  EXPECT_FALSE(driver().IsActive("Canvas/GiveUpDialog"));
  EXPECT_EQ(SaveData::GetStageState(0), StageState::Select);

  ASSERT_TRUE(driver().Tap("Canvas/Controls/Normal/GiveUp"));
  ASSERT_TRUE(driver().Tap("Canvas/GiveUpDialog/Box/Yes"));
  // Pressed again while the fade covers the screen: nothing more is written or sent.
  game()->GiveUp();
  // One fade out and one fade in, with 0.2 s to spare for the reload.
  app->Advance(2 * MainManager::instance->fadeTime + 0.2f);
  // GetStageState is given a stage but no mode, so the selection is put back to the mode that was
  // played.
  CurrentSelection().gameMode = GameMode::normal66;
  EXPECT_EQ(SaveData::GetStageState(0), StageState::AnswerClear);
  EXPECT_EQ(SaveData::GetStageState(1), StageState::Select);
  EXPECT_EQ(StageLog(), "MHG0");
  EXPECT_TRUE(MyGameManager::AnswerMode());
  EXPECT_TRUE(driver().IsActive("Canvas/Controls/AnswerMode"));
  EXPECT_FALSE(driver().IsActive("Canvas/Controls/Normal/GiveUp"));
  ExpectDue({0});
}

TEST_F(AnswerTest, GiveUpIsRefusedInAnswerModeAndAfterTheClear) {
  // Stage 0 starts as PerfectClear, so a give-up that slipped through would show as AnswerClear.
  SetStates(GameMode::normal66, {StageState::PerfectClear, StageState::Select});
  OpenStage(GameMode::normal66, 0, true);
  game()->AskGiveUp();
  game()->GiveUp();
  Settle();
  EXPECT_EQ(SaveData::GetStageState(0), StageState::PerfectClear);
  EXPECT_EQ(Scene(), "Game");

  OpenBoard(boards::kTwoPairs, false, GameMode::normal66, 1);
  ErasePair({1, 1}, {1, 2});
  ErasePair({2, 1}, {2, 2});
  ASSERT_TRUE(game()->isClear);
  EXPECT_FALSE(driver().IsActive("Canvas/Controls/Normal/GiveUp"));
  // The button is gone by now, so the method is called directly. The state must stay PerfectClear
  // and the log must hold the clear's own record alone.
  game()->GiveUp();
  EXPECT_EQ(SaveData::GetStageState(1), StageState::PerfectClear);
  EXPECT_EQ(StageLog(), "MC1");
}

}  // namespace
}  // namespace pairpath::testing
