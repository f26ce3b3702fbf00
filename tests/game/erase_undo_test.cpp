/*
 * Pins down the order of events when a pair is erased and when it is taken back. The model changes
 * first, while tiles and line pieces catch up through their animations, so several tests look at
 * the board in the middle of one. Undo must wait for a running erase, restore one pair at a time,
 * lower a selected tile and stop working after the clear.
 */
#include <gtest/gtest.h>

#include "app/main_manager.h"
#include "engine/log.h"
#include "game_fixture.h"

namespace pairpath::testing {
namespace {

using EraseUndoTest = GameTest;

// Row first, then column, on the mixed board: the 1s at both ends of the top row and the 4s at
// both ends of the bottom row.
constexpr Posi kOne{1, 1}, kOnePartner{1, 4}, kFour{3, 1}, kFourPartner{3, 4};

// Pieces that are not in use stay in the list with an inactive node, so the list's size says
// nothing about what is drawn.
int ActivePieces(MyGameManager* g) {
  int n = 0;
  for (LineObje* piece : g->lineObjesList)
    n += piece->node()->ActiveSelf();
  return n;
}

TEST_F(EraseUndoTest, AnErasedPairVanishesAlongItsRedPathAndTheBoardChangesAtOnce) {
  OpenBoard(boards::kMixed);
  engine::Log::ClearRecent();
  ASSERT_TRUE(TapTile(kOne));
  Settle();
  ASSERT_TRUE(TapTile(kOnePartner));
  // Long enough for the partner to come up, but short of the end of "Erase"; the checks below need
  // that gap.
  app->Advance(0.25f);
  MyGameManager* g = game();
  // The model changed when the partner was up; the views follow when "Erase" ends.
  EXPECT_EQ(g->gameUtil->Turn(), 1);
  EXPECT_EQ(g->gameUtil->At(kOne), 0);
  EXPECT_TRUE(tile(kOne)->node()->ActiveSelf());
  EXPECT_EQ(g->nowOrigin, nullptr);
  const EraseSearchResult r = g->gameUtil->LogLast()->eraseSearchResult();
  // The path leaves by the frame: up from (1,1), along row 0 and down to (1,4), which makes two
  // bends.
  ASSERT_EQ(r.root.size(), 2);
  EXPECT_TRUE(engine::Log::Contains("root 0 : " + r.root[0].ToString()));
  EXPECT_TRUE(engine::Log::Contains("root 1 : " + r.root[1].ToString()));
  ASSERT_GT(ActivePieces(g), 2);
  for (LineObje* piece : g->lineObjesList) {
    if (!piece->node()->ActiveSelf())
      continue;
    EXPECT_EQ(piece->center->color, MyGameManager::kEraseLine);
    EXPECT_EQ(piece->animator->CurrentState(), "Hide");
  }
  Settle();
  EXPECT_FALSE(tile(kOne)->node()->ActiveSelf());
  EXPECT_FALSE(tile(kOnePartner)->node()->ActiveSelf());
  EXPECT_EQ(ActivePieces(g), 0);
  EXPECT_FALSE(g->IsAnyAnimating());
}

TEST_F(EraseUndoTest, UndoWaitsForTheEraseAndThenWalksBackOnePairAtATime) {
  OpenBoard(boards::kMixed);
  ASSERT_TRUE(TapTile(kOne));
  Settle();
  ASSERT_TRUE(TapTile(kOnePartner));
  app->Advance(0.25f);
  // The pair is still vanishing: ignored.
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Undo"));
  // The tap does reach the button; it is the game that ignores it, so the turn stays at 1.
  EXPECT_EQ(game()->gameUtil->Turn(), 1);
  Settle();
  ASSERT_TRUE(TapTile(kFour));
  Settle();
  ASSERT_TRUE(TapTile(kFourPartner));
  Settle();
  ASSERT_EQ(game()->gameUtil->Turn(), 2);

  ASSERT_TRUE(driver().Tap("Canvas/Controls/Undo"));
  EXPECT_EQ(tile(kFour)->animator->CurrentState(), "Reverse");
  Settle();
  MyGameManager* g = game();
  EXPECT_EQ(g->gameUtil->Turn(), 1);
  for (Posi p : {kFour, kFourPartner}) {
    EXPECT_TRUE(tile(p)->node()->ActiveSelf());
    EXPECT_EQ(tile(p)->type(), 4);
    EXPECT_EQ(tile(p)->animator->CurrentState(), "HaiDown");
  }
  // Only the latest pair comes back; the 1s erased before it stay away until the next undo.
  EXPECT_FALSE(tile(kOne)->node()->ActiveSelf());
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Undo"));
  Settle();
  EXPECT_EQ(g->gameUtil->Turn(), 0);
  EXPECT_EQ(tile(kOne)->type(), 1);
  EXPECT_TRUE(tile(kOnePartner)->node()->ActiveSelf());
  EXPECT_FALSE(g->IsAnyAnimating());
}

TEST_F(EraseUndoTest, UndoLowersTheSelectedTileFirst) {
  OpenBoard(boards::kMixed);
  ASSERT_TRUE(TapTile(kFour));
  Settle();
  ASSERT_TRUE(TapTile(kFourPartner));
  Settle();
  ASSERT_TRUE(TapTile(kOne));
  Settle();
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Undo"));
  Settle();
  EXPECT_EQ(game()->nowOrigin, nullptr);
  EXPECT_EQ(tile(kOne)->animator->CurrentState(), "HaiDown");
  // One press does both: it lowers the selected 1 and takes back the erased 4s, from turn 1 to 0.
  EXPECT_EQ(game()->gameUtil->Turn(), 0);
}

TEST_F(EraseUndoTest, NothingToUndoAfterTheClear) {
  OpenBoard(boards::kTwoPairs);
  for (auto [a, b] : {std::pair{Posi{1, 1}, Posi{1, 2}}, std::pair{Posi{2, 1}, Posi{2, 2}}}) {
    ASSERT_TRUE(TapTile(a));
    Settle();
    ASSERT_TRUE(TapTile(b));
    Settle();
  }
  ASSERT_TRUE(game()->isClear);
  const int sounds = EraseSounds();
  // Called directly to test the refusal itself: both the turn and the number of erase sounds must
  // stay as they were.
  game()->Reverse();
  Settle();
  EXPECT_EQ(game()->gameUtil->Turn(), 2);
  EXPECT_EQ(EraseSounds(), sounds);
}

}  // namespace
}  // namespace pairpath::testing
