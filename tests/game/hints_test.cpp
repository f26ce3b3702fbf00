/*
 * Tests the hint switch by what it draws: tinted tiles, lines to partners and to pairs that a
 * removal would open, effects on equal tiles, and the panel for a stuck board. Expected tiles come
 * from the board's own search, and expected line lengths are counted from hand-written paths. The
 * tests also cover when the switch is refused and what stays behind after it is turned off.
 */
#include <gtest/gtest.h>

#include <set>

#include "game_fixture.h"

namespace pairpath::testing {
namespace {

using HintsTest = GameTest;

const engine::Color kTint{219 / 255.0f, 219 / 255.0f, 192 / 255.0f, 1};

std::set<Posi, bool (*)(const Posi&, const Posi&)> Cells() {
  // The comparison is passed in explicitly and orders by row, then column, so two sets of the same
  // cells compare equal whatever the order of insertion.
  return std::set<Posi, bool (*)(const Posi&, const Posi&)>(
      [](const Posi& a, const Posi& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
}

// Cells of the active line pieces drawn in a colour, read back from where they sit.
int PiecesOf(MyGameManager* g, engine::Color color) {
  // "Idle" leaves out pieces that are still active but already playing another state, such as
  // "Hide".
  int n = 0;
  for (LineObje* piece : g->lineObjesList)
    n += piece->node()->ActiveSelf() && piece->center->color == color &&
         piece->animator->CurrentState() == "Idle";
  return n;
}

// Cells a path passes, ends included.
int PathCells(const EraseSearchResult& r) {
  std::vector<Posi> points{r.origin};
  for (Posi p : r.root)
    points.push_back(p);
  points.push_back(r.target);
  // Starts at 1 for the origin; each straight leg then adds its length. From (2,1) to (2,3) that
  // is 1 + 2 = 3 cells.
  int cells = 1;
  for (size_t i = 0; i + 1 < points.size(); ++i)
    cells += std::abs(points[i + 1].y - points[i].y) + std::abs(points[i + 1].x - points[i].x);
  return cells;
}

TEST_F(HintsTest, SwitchingOnTintsEveryErasableTileAndOffTakesEverythingAway) {
  OpenBoard(boards::kMixed);
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Hint")) << driver().LastError();
  MyGameManager* g = game();
  EXPECT_TRUE(g->hintMode);
  EXPECT_EQ(driver().TextOf("Canvas/Controls/Hint/State"), "ON");
  EXPECT_EQ(driver().ColorOf("Canvas/Controls/Hint/State"), MyGameManager::kHintOn);
  auto tinted = Cells();
  // Erased tiles are skipped, as a colour left on a hidden tile means nothing.
  for (BlockObje* b : g->blockObjeList)
    if (b->node()->ActiveSelf() && b->hai->color == kTint)
      tinted.insert(b->posi());
  auto erasable = Cells();
  for (const EraseSearchResult& r : g->gameUtil->SearchErasePosiAll()) {
    erasable.insert(r.origin);
    erasable.insert(r.target);
  }
  EXPECT_EQ(tinted, erasable);
  // The two 1s and the two 4s, which alone have a path at the start.
  EXPECT_EQ(tinted.size(), 4u);
  EXPECT_FALSE(g->noEraseDialog->ActiveSelf());

  ASSERT_TRUE(TapTile({1, 1}));
  Settle();
  // Both 1s, the tapped one included.
  EXPECT_EQ(g->equalBlock.size(), 2u);
  EXPECT_GT(PiecesOf(g, MyGameManager::kPartnerLine), 0);

  ASSERT_TRUE(driver().Tap("Canvas/Controls/Hint")) << driver().LastError();
  Settle();
  EXPECT_EQ(driver().TextOf("Canvas/Controls/Hint/State"), "OFF");
  EXPECT_EQ(driver().ColorOf("Canvas/Controls/Hint/State"), engine::Color::White());
  for (BlockObje* b : g->blockObjeList)
    EXPECT_NE(b->hai->color, kTint) << b->node()->Name();
  EXPECT_TRUE(g->equalBlock.empty());
  for (BlockObje* b : g->blockObjeList)
    EXPECT_FALSE(b->equalObjeAnimetor->node()->ActiveSelf());
  EXPECT_EQ(PiecesOf(g, MyGameManager::kPartnerLine), 0);
  // Switching off does not clear this: it records that hints were used on this board.
  EXPECT_TRUE(g->useHint);
}

TEST_F(HintsTest, ASelectedTileShowsItsPartnersInRedAndWhatItsRemovalOpensInBlue) {
  OpenBoard(boards::kOpening);
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Hint")) << driver().LastError();
  ASSERT_TRUE(TapTile({2, 2}));
  Settle();
  MyGameManager* g = game();
  // Red: (2,2) with the 2 above it. Blue: the 1s on either side of it.
  EXPECT_EQ(PiecesOf(g, MyGameManager::kPartnerLine),
            PathCells(EraseSearchResult{{1, 2}, {2, 2}, {}}));
  EXPECT_EQ(PiecesOf(g, MyGameManager::kDifferenceLine),
            PathCells(EraseSearchResult{{2, 1}, {2, 3}, {}}));
  // The equal-kind effect on both 2s.
  EXPECT_EQ(g->equalBlock.size(), 2u);
  EXPECT_TRUE(tile({1, 2})->equalObjeAnimetor->node()->ActiveSelf());

  // An empty-area tap removes the lines but leaves the equal-kind effects.
  const engine::Vec2 corner = driver().Find("Canvas/Board")->WorldPosition() + engine::Vec2{0, 560};
  driver().PressAt(corner);
  driver().ReleaseAt(corner);
  app->Step(1);
  Settle();
  EXPECT_EQ(g->nowOrigin, nullptr);
  EXPECT_EQ(PiecesOf(g, MyGameManager::kPartnerLine), 0);
  EXPECT_EQ(PiecesOf(g, MyGameManager::kDifferenceLine), 0);
  EXPECT_EQ(g->equalBlock.size(), 2u);
}

TEST_F(HintsTest, TheNoErasePanelFollowsEveryRefreshThatFindsNothing) {
  // Switching on on a stuck position.
  OpenBoard(boards::kStuck);
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Hint")) << driver().LastError();
  EXPECT_TRUE(game()->noEraseDialog->ActiveSelf());

  // After the erase that leaves nothing; it covers neither undo nor restart.
  OpenBoard(boards::kStuckAfterThrees);
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Hint")) << driver().LastError();
  // The 3s can still go, so the panel must stay closed until they are erased.
  EXPECT_FALSE(game()->noEraseDialog->ActiveSelf());
  ErasePair({1, 3}, {2, 3});
  EXPECT_TRUE(game()->noEraseDialog->ActiveSelf());
  // Undo straight away, with the panel still open; the refresh after it finds the 3s again.
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Undo")) << driver().LastError();
  Settle();
  // Back at turn 0 the 3s stand again, which is why the refresh closes the panel.
  EXPECT_EQ(game()->gameUtil->Turn(), 0);
  EXPECT_FALSE(game()->noEraseDialog->ActiveSelf());
  ErasePair({1, 3}, {2, 3});
  EXPECT_TRUE(game()->noEraseDialog->ActiveSelf());
  // The tap succeeds only if the open panel does not cover the button.
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Restart")) << driver().LastError();
}

TEST_F(HintsTest, TheSwitchIsRefusedWhileATileAnimatesAndAfterTheClear) {
  OpenBoard(boards::kTwoPairs);
  ASSERT_TRUE(TapTile({1, 1}));
  // No wait after the tile tap, so the tile is still rising. The button takes the press, but the
  // mode must not change.
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Hint")) << driver().LastError();
  EXPECT_FALSE(game()->hintMode);
  Settle();
  ASSERT_TRUE(TapTile({1, 2}));
  Settle();
  ErasePair({2, 1}, {2, 2});
  ASSERT_TRUE(game()->isClear);
  // Called directly, so the refusal is the game's own and does not depend on the button.
  game()->Hint();
  EXPECT_FALSE(game()->hintMode);
  // Neither refused attempt may mark the board as played with hints.
  EXPECT_FALSE(game()->useHint);
}

}  // namespace
}  // namespace pairpath::testing
