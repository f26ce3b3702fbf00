/*
 * Plays by key presses and checks the board cursor, the focus on a panel's buttons, the letter
 * shortcuts and the controls that have gone dead. The arrows move the cursor over the board, or
 * the focus while a panel is open, and the first key just brings either of them up. A touch hides
 * the cursor without losing its cell. Tests that begin with Open therefore need one extra key
 * press before the cursor moves.
 */
#include <gtest/gtest.h>

#include "app/main_manager.h"
#include "art/sounds.h"
#include "engine/group.h"
#include "game_fixture.h"

namespace pairpath::testing {
namespace {

using engine::Key;

class KeyboardTest : public GameTest {
 protected:
  // Opens the board and touches it once, so the cursor starts hidden whatever ran before.
  void Open(const char* board, bool answer = false) {
    OpenBoard(board, answer);
    // A touch on the gap between the two rows of controls.
    driver().PressAt({520, -753});
    driver().ReleaseAt({520, -753});
    app->Step(1);
    ASSERT_FALSE(game()->CursorShown());
  }
  void Press(Key k, int times = 1) {
    for (int i = 0; i < times; ++i)
      driver().PressKey(k);
  }
  // For keys that tap a tile: the animation has to end before the next tap. Press adds no wait of
  // its own.
  void PressAndSettle(Key k) {
    Press(k);
    Settle();
  }
};

TEST_F(KeyboardTest, TheCursorStartsTopLeftAndStaysInThePlayArea) {
  Open(boards::kMixed);  // play area: rows 1..3, columns 1..4
  EXPECT_FALSE(driver().IsActive("Canvas/Board/Content/KeyCursor"));
  Press(Key::Right);  // the first key only brings the cursor up
  EXPECT_TRUE(game()->CursorShown());
  EXPECT_TRUE(driver().IsActive("Canvas/Board/Content/KeyCursor"));
  EXPECT_EQ(game()->CursorCell(), Posi(1, 1));
  struct Step {
    Key key;
    int times;
    Posi at;
  };
  // Each row goes on from the cell of the row before, and the cursor stops at the edge instead of
  // wrapping: from (1,3), five Rights end at (1,4), and nine Downs from there end at (3,4).
  const Step steps[] = {{Key::Left, 1, {1, 1}},  {Key::Up, 2, {1, 1}},   {Key::Right, 2, {1, 3}},
                        {Key::Right, 5, {1, 4}}, {Key::Down, 9, {3, 4}}, {Key::Left, 1, {3, 3}},
                        {Key::Up, 1, {2, 3}},    {Key::Left, 9, {2, 1}}};
  for (const Step& s : steps) {
    Press(s.key, s.times);
    EXPECT_EQ(game()->CursorCell(), s.at);
    const engine::Node* cursor = driver().Find("Canvas/Board/Content/KeyCursor");
    EXPECT_EQ(cursor->localPosition.x, tile(s.at)->node()->localPosition.x);
    EXPECT_EQ(cursor->localPosition.y, tile(s.at)->node()->localPosition.y);
  }
  // The next touch hides it; a key brings it back where it was.
  ASSERT_TRUE(TapTile({1, 1}));
  EXPECT_FALSE(game()->CursorShown());
  EXPECT_FALSE(driver().IsActive("Canvas/Board/Content/KeyCursor"));
  // The cursor was last at (2,1), so this Down shows it there without moving it; a move would have
  // given (3,1).
  Press(Key::Down);
  EXPECT_EQ(game()->CursorCell(), Posi(2, 1));
  EXPECT_TRUE(driver().IsActive("Canvas/Board/Content/KeyCursor"));
}

TEST_F(KeyboardTest, EnterAndSpaceTapTheCellUnderTheCursorOverEmptyCellsToo) {
  Open(boards::kTwoPairs);
  // Spent on showing the cursor at (1,1), so Enter selects that tile. Right then moves to (1,2),
  // where Space completes the pair.
  Press(Key::Down);
  PressAndSettle(Key::Enter);
  EXPECT_EQ(game()->nowOrigin, tile({1, 1}));
  Press(Key::Right);
  PressAndSettle(Key::Space);
  EXPECT_EQ(game()->gameUtil->At(1, 1), GameUtil::Empty);
  EXPECT_EQ(game()->gameUtil->At(1, 2), GameUtil::Empty);
  // Over the erased cells to the second row; Enter on an empty cell drops the selection.
  Press(Key::Down);
  PressAndSettle(Key::Enter);
  EXPECT_EQ(game()->nowOrigin, tile({2, 2}));
  // Back to (1,2), which was erased above: the cursor can rest on empty cells, and does not skip
  // to the next tile.
  Press(Key::Up);
  EXPECT_EQ(game()->CursorCell(), Posi(1, 2));
  PressAndSettle(Key::Enter);
  EXPECT_EQ(game()->nowOrigin, nullptr);
}

TEST_F(KeyboardTest, LettersUndoToggleHintsAndRestart) {
  Open(boards::kTwoPairs);
  // The undo puts the pair back, so the second key starts from the same full board as the first.
  for (Key undo : {Key::Backspace, Key::Z}) {
    ErasePair({1, 1}, {1, 2});
    ASSERT_EQ(game()->gameUtil->At(1, 1), GameUtil::Empty);
    PressAndSettle(undo);
    EXPECT_EQ(game()->gameUtil->At(1, 1), 1);
  }
  Press(Key::H);
  EXPECT_TRUE(game()->hintMode);
  EXPECT_EQ(driver().TextOf("Canvas/Controls/Hint/State"), "ON");
  Press(Key::H);
  EXPECT_FALSE(game()->hintMode);
  // Makes a move first, so that a turn count of 0 after the restart proves something.
  ErasePair({1, 1}, {1, 2});
  Press(Key::R);
  EXPECT_TRUE(Fade()->IsShowing());
  app->Advance(2 * MainManager::instance->fadeTime + 0.2f);
  // The stage of the selection, from its first move.
  EXPECT_EQ(Scene(), "Game");
  EXPECT_EQ(game()->gameUtil->Turn(), 0);
  EXPECT_TRUE(game()->CursorShown()) << "a restart by key keeps the cursor";
}

TEST_F(KeyboardTest, TabAndArrowsMoveOverAPanelsButtonsAndEnterPressesOne) {
  Open(boards::kMixed);
  game()->AskGiveUp();
  app->Step(1);
  Press(Key::Tab);  // brings the focus up on the first button
  engine::Button* yes = driver().Find("Canvas/GiveUpDialog/Box/Yes")->Get<engine::Button>();
  engine::Button* no = driver().Find("Canvas/GiveUpDialog/Box/No")->Get<engine::Button>();
  EXPECT_EQ(game()->FocusedButton(), yes);
  EXPECT_TRUE(driver().IsActive("Canvas/GiveUpDialog/Box/Yes/KeyFocus"));
  EXPECT_FALSE(driver().IsActive("Canvas/Board/Content/KeyCursor")) << "the panel has the keys";
  Press(Key::Tab);
  EXPECT_EQ(game()->FocusedButton(), no);
  EXPECT_TRUE(driver().IsActive("Canvas/GiveUpDialog/Box/No/KeyFocus"));
  // With two buttons the focus wraps at both ends: Right from No lands on Yes, and Left from Yes
  // returns to No.
  Press(Key::Right);
  EXPECT_EQ(game()->FocusedButton(), yes);
  Press(Key::Left);
  EXPECT_EQ(game()->FocusedButton(), no);
  // The letters leave a covered board alone.
  Press(Key::H);
  EXPECT_FALSE(game()->hintMode);
  // The focus is on No, so Enter closes the dialog and the game stays open. The cursor then shows
  // although Open left it hidden, because keys used on the panel bring it up too.
  Press(Key::Enter);
  EXPECT_FALSE(driver().IsActive("Canvas/GiveUpDialog"));
  EXPECT_EQ(Scene(), "Game");
  EXPECT_TRUE(driver().IsActive("Canvas/Board/Content/KeyCursor"));
}

TEST_F(KeyboardTest, DeadControlsAreDimmedAndSilent) {
  Open(boards::kTwoPairs);
  // Live means that the button is interactable and its own Group, if it has one, is fully opaque.
  // A control without a Group has nothing to dim it, so the button alone decides. The path must
  // name an existing node with a Button.
  const auto live = [this](const char* path) {
    engine::Node* n = driver().Find(path);
    const auto* g = n->Get<engine::Group>();
    return n->Get<engine::Button>()->interactable && (!g || g->alpha == 1);
  };
  EXPECT_TRUE(live("Canvas/Controls/Undo"));
  EXPECT_TRUE(live("Canvas/Controls/Hint"));
  ErasePair({1, 1}, {1, 2});
  ErasePair({2, 1}, {2, 2});
  ASSERT_TRUE(game()->isClear);
  driver().PressBack();  // the review panel of the first clear
  for (const char* dead : {"Canvas/Controls/Undo", "Canvas/Controls/Hint"}) {
    SCOPED_TRACE(dead);
    EXPECT_FALSE(live(dead));
    EXPECT_LT(driver().OpacityOf(dead), 0.5f);
    // The counts are taken before the tap, which still has to reach the control. What must not
    // follow is a tap sound or an erase sound.
    const int taps = Plays(art::TapSound()->name), erases = EraseSounds();
    ASSERT_TRUE(driver().Tap(dead)) << driver().LastError();
    EXPECT_EQ(Plays(art::TapSound()->name), taps);
    EXPECT_EQ(EraseSounds(), erases);
  }
  EXPECT_FALSE(game()->hintMode);
  // Next on the cleared stage works; the restart is never dead.
  EXPECT_TRUE(live("Canvas/ClearBanner/Next")) << driver().LastError();
  EXPECT_TRUE(live("Canvas/Controls/Restart"));
}

TEST_F(KeyboardTest, NextIsDeadOnTheLastStageAndSearchAfterAClear) {
  const int32_t last = TableLength(GameMode::normal66) - 1;
  SetCleared(GameMode::normal66, last + 1);
  // Stages count from 0, so last - 1 is the highest stage with another after it: Next is live here
  // and dead on the stage opened below.
  OpenStage(GameMode::normal66, last - 1, true);
  EXPECT_TRUE(
      driver().Find("Canvas/Controls/AnswerMode/Next")->Get<engine::Button>()->interactable);
  EXPECT_TRUE(
      driver().Find("Canvas/Controls/AnswerMode/Search")->Get<engine::Button>()->interactable);
  OpenStage(GameMode::normal66, last, true);
  for (const char* next : {"Canvas/Controls/AnswerMode/Next", "Canvas/ClearBanner/Next"})
    EXPECT_FALSE(driver().Find(next)->Get<engine::Button>()->interactable) << next;
  EXPECT_LT(driver().OpacityOf("Canvas/Controls/AnswerMode/Next"), 0.5f);

  // Opens in answer mode, as the Search button belongs to those controls. Erasing both pairs
  // clears the board, and Search goes dead with nothing left to solve.
  OpenBoard(boards::kTwoPairs, true);
  ErasePair({1, 1}, {1, 2});
  ErasePair({2, 1}, {2, 2});
  ASSERT_TRUE(game()->isClear);
  EXPECT_FALSE(
      driver().Find("Canvas/Controls/AnswerMode/Search")->Get<engine::Button>()->interactable);
}

}  // namespace
}  // namespace pairpath::testing
