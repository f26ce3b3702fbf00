/*
 * Plays the board the way a finger would and checks which taps count. Taps go in through the
 * driver, the app runs until the animations end, and the tests read the selection (nowOrigin), the
 * turn count, the raised tiles and the sound counters. The game state moves with the tap while the
 * tile views catch up later, so what is refused depends on which animation still runs. The layout
 * tests measure tap areas, room on the screen and tile distance on a phone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/main_manager.h"
#include "art/play_pictures.h"
#include "art/sounds.h"
#include "engine/input.h"
#include "game_fixture.h"
#include "scenes/game_layout.h"

namespace pairpath::testing {
namespace {

using TapFlowTest = GameTest;

// A refused pair's shake ends raised too.
bool Raised(BlockObje* b) {
  // Read after Settle, when the state left in the animator is the one the tile came to rest in.
  // Erased tiles are sorted out by their active flag, not here.
  const std::string& state = b->animator->CurrentState();
  return state == "HaiUp" || state == BlockObje::kRefuseState;
}

// Positions on boards::kMixed.
constexpr Posi kOne{1, 1}, kOnePartner{1, 4}, kTwo{1, 2}, kWalledSix{2, 2}, kOtherSix{2, 4},
    kFour{3, 1}, kFourPartner{3, 4};

struct TapCase {
  const char* name;
  std::vector<Posi> before;  // taps made first, each one allowed to finish
  Posi tap;
  bool rush;  // the tap comes one frame after the last earlier tap, while it still animates
  std::optional<Posi> selected;
  int turn;
  std::vector<Posi> raised;
  int tapSounds;  // sound effect 0 for the tap itself
};

TEST_F(TapFlowTest, SelectionTransitionsAndRefusals) {
  const TapCase cases[] = {
      {"idle, tap a tile: it rises", {}, kOne, false, kOne, 0, {kOne}, 1},
      {"tap the selected tile: it lowers", {kOne}, kOne, false, std::nullopt, 0, {}, 1},
      {"tap its partner: the pair goes", {kOne}, kOnePartner, false, std::nullopt, 1, {}, 1},
      {"same kind, no path: the selection moves",
       {kWalledSix},
       kOtherSix,
       false,
       kOtherSix,
       0,
       {kOtherSix},
       1},
      {"another kind: the selection moves", {kOne}, kTwo, false, kTwo, 0, {kTwo}, 1},
      {"a tap while the selected tile rises is ignored", {kOne}, kOne, true, kOne, 0, {kOne}, 0},
      {"a tap elsewhere while the selected tile rises is ignored",
       {kOne},
       kTwo,
       true,
       kOne,
       0,
       {kOne},
       0},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenBoard(boards::kMixed);
    // Settling after each earlier tap isolates the tap under test. A rush row skips it, so its tap
    // arrives while the first tile is still on its way up.
    for (Posi p : c.before) {
      ASSERT_TRUE(TapTile(p));
      if (!c.rush)
        Settle();
    }
    const int tapsBefore = Taps();
    ASSERT_TRUE(TapTile(c.tap)) << driver().LastError();
    const int tapSounds = Taps() - tapsBefore;
    Settle();
    MyGameManager* g = game();
    EXPECT_EQ(tapSounds, c.tapSounds);
    ASSERT_EQ(g->nowOrigin != nullptr, c.selected.has_value());
    if (c.selected) {
      EXPECT_EQ(g->nowOrigin->posi(), *c.selected);
    }
    EXPECT_EQ(g->gameUtil->Turn(), c.turn);
    for (BlockObje* b : g->blockObjeList) {
      const bool expected =
          std::find(c.raised.begin(), c.raised.end(), b->posi()) != c.raised.end();
      // An erased tile is inactive and counts as not raised, whatever state its animator was left
      // in. This is why the row with the erased pair lists no raised tiles.
      EXPECT_EQ(b->node()->ActiveSelf() && Raised(b), expected) << b->node()->Name();
      EXPECT_FALSE(b->IsAnime()) << b->node()->Name();
    }
  }
}

TEST_F(TapFlowTest, AFixedBlockTakesNoTapAndPlaysNothing) {
  OpenBoard(boards::kWithBlock, false, GameMode::block77);
  const int before = Taps();
  ASSERT_TRUE(TapTile({1, 3}));
  Settle();
  EXPECT_EQ(game()->nowOrigin, nullptr);
  EXPECT_EQ(Taps(), before);
  EXPECT_FALSE(tile({1, 3})->IsAnime());
}

TEST_F(TapFlowTest, ATapDuringAnErasedPairsVanishSelectsTheNewTile) {
  OpenBoard(boards::kMixed);
  ASSERT_TRUE(TapTile(kOne));
  Settle();
  ASSERT_TRUE(TapTile(kOnePartner));
  // Up after about 0.16 s; then both play "Erase".
  app->Advance(0.3f);
  // Guards the timing: 0.3 s must fall inside the vanish, or the next tap would prove nothing.
  // Unlike a rise, a vanish does not hold back taps on other tiles.
  ASSERT_TRUE(tile(kOnePartner)->IsAnime());
  ASSERT_TRUE(TapTile(kFour));
  Settle();
  ASSERT_NE(game()->nowOrigin, nullptr);
  EXPECT_EQ(game()->nowOrigin->posi(), kFour);
  EXPECT_TRUE(Raised(tile(kFour)));
  EXPECT_FALSE(tile(kOne)->node()->ActiveSelf());
}

TEST_F(TapFlowTest, AnUndoWhileTheSecondTileRisesWaitsForThePairsViews) {
  OpenBoard(boards::kMixed);
  // An earlier pair brings the turn to 1, so the later pair makes it 2 and an undo let through too
  // early would show as a lower turn.
  ASSERT_TRUE(TapTile(kFour));
  Settle();
  ASSERT_TRUE(TapTile(kFourPartner));
  Settle();
  ASSERT_EQ(game()->gameUtil->Turn(), 1);

  ASSERT_TRUE(TapTile(kOne));
  Settle();
  ASSERT_TRUE(TapTile(kOnePartner));
  // The pair went with the tap; its tiles have not vanished yet, so the undo is refused.
  ASSERT_EQ(game()->gameUtil->Turn(), 2);
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Undo"));
  // Confirms that the undo came while the partner still animated. A refused undo is dropped, not
  // queued: after Settle the turn is still 2 and both tiles are gone, and a new tap on Undo is
  // needed.
  ASSERT_TRUE(tile(kOnePartner)->IsAnime());
  Settle();
  MyGameManager* g = game();
  EXPECT_EQ(g->gameUtil->Turn(), 2);
  EXPECT_EQ(g->nowOrigin, nullptr);
  EXPECT_FALSE(tile(kOne)->node()->ActiveSelf());
  EXPECT_FALSE(tile(kOnePartner)->node()->ActiveSelf());
  EXPECT_FALSE(g->IsAnyAnimating());

  // Once they have, the next undo brings the pair back.
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Undo"));
  Settle();
  EXPECT_EQ(g->gameUtil->Turn(), 1);
  EXPECT_TRUE(tile(kOne)->node()->ActiveSelf());
  EXPECT_TRUE(tile(kOnePartner)->node()->ActiveSelf());
}

TEST_F(TapFlowTest, AnUndoWhileARefusedPartnerRisesWaitsSoNoTileStaysRaised) {
  OpenBoard(boards::kMixed);
  ErasePair(kFour, kFourPartner);
  ASSERT_TRUE(TapTile(kWalledSix));
  Settle();
  // No path joins the sixes, so this tap only moves the selection: the first six must come down
  // while the second stays up. The undo arrives in the middle of that and is refused, leaving the
  // turn at 1 from the erased pair.
  ASSERT_TRUE(TapTile(kOtherSix));
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Undo"));
  Settle();
  MyGameManager* g = game();
  EXPECT_EQ(g->gameUtil->Turn(), 1);
  EXPECT_FALSE(Raised(tile(kWalledSix)));
  ASSERT_NE(g->nowOrigin, nullptr);
  EXPECT_EQ(g->nowOrigin->posi(), kOtherSix);

  // With nothing moving the undo is taken: it steps back over the erased pair and also drops the
  // selection, so neither six stays raised.
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Undo"));
  Settle();
  EXPECT_EQ(g->gameUtil->Turn(), 0);
  EXPECT_EQ(g->nowOrigin, nullptr);
  EXPECT_FALSE(Raised(tile(kOtherSix)));
  EXPECT_FALSE(Raised(tile(kWalledSix)));
}

TEST_F(TapFlowTest, AnEmptyAreaTapDeselectsUnlessATileAnimates) {
  OpenBoard(boards::kMixed);
  // A point 560 units above the board node's own position, as design y grows upward, where no tile
  // takes the press.
  const engine::Vec2 corner = driver().Find("Canvas/Board")->WorldPosition() + engine::Vec2{0, 560};
  ASSERT_TRUE(TapTile(kOne));
  // Still rising: refused.
  driver().PressAt(corner);
  driver().ReleaseAt(corner);
  app->Step(1);
  Settle();
  ASSERT_NE(game()->nowOrigin, nullptr);

  driver().PressAt(corner);
  driver().ReleaseAt(corner);
  app->Step(1);
  Settle();
  EXPECT_EQ(game()->nowOrigin, nullptr);
  EXPECT_FALSE(Raised(tile(kOne)));
}

TEST_F(TapFlowTest, ATileActsOnlyWhenReleasedOnItself) {
  OpenBoard(boards::kMixed);
  const engine::Vec2 one = tile(kOne)->node()->WorldPosition();
  const engine::Vec2 two = tile(kTwo)->node()->WorldPosition();
  // Pressed on one tile, slid onto the next and released there.
  driver().PressAt(one);
  app->Step(1);
  driver().ReleaseAt(two);
  app->Step(1);
  Settle();
  EXPECT_EQ(game()->nowOrigin, nullptr);
  EXPECT_FALSE(tile(kOne)->IsAnime());
  EXPECT_FALSE(Raised(tile(kTwo)));

  // Released within the tile's cell, off its centre: accepted.
  const engine::Vec2 edge = one + engine::Vec2{game()->interval_X * 0.45f, 0};
  driver().PressAt(edge);
  driver().ReleaseAt(edge);
  app->Step(1);
  Settle();
  ASSERT_NE(game()->nowOrigin, nullptr);
  EXPECT_EQ(game()->nowOrigin->posi(), kOne);
}

TEST_F(TapFlowTest, TapAreasCoverTheWholeCellPitchInEveryMode) {
  for (GameMode mode : {GameMode::normal66, GameMode::normal88, GameMode::block77}) {
    SCOPED_TRACE(GetTypeTag(mode));
    OpenStage(mode, 0, false);
    MyGameManager* g = game();
    const Posi size = g->gameUtil->Size();
    EXPECT_EQ(size.y, size.x);
    for (BlockObje* b : g->blockObjeList) {
      EXPECT_FLOAT_EQ(b->node()->size.x, g->interval_X);
      EXPECT_FLOAT_EQ(b->node()->size.y, g->interval_Y);
    }
    // Neighbouring cells meet: a point just inside a cell's edge still hits that cell's tile.
    const Posi p{size.y / 2, size.x / 2};
    BlockObje* b = tile(p);
    ASSERT_TRUE(b->node()->ActiveSelf());
    // At 0.49 of a pitch the point lies 0.01 short of the shared edge. The hit may be a node below
    // the tile, so belonging to its subtree is enough.
    for (engine::Vec2 d : {engine::Vec2{0.49f, 0}, {-0.49f, 0}, {0, 0.49f}, {0, -0.49f}}) {
      const engine::Vec2 at =
          b->node()->WorldPosition() + engine::Vec2{d.x * g->interval_X, d.y * g->interval_Y};
      engine::Node* hit = app->World().GetInput().HitTest(at);
      ASSERT_NE(hit, nullptr);
      EXPECT_TRUE(hit->IsDescendantOf(b->node())) << hit->Path();
    }
    // The play area lies whole inside the design width, under the caption and over the controls;
    // of the frame, a path along its centre line still shows, width and all.
    const float armHalf = g->interval_X * art::kLineArmWidth / 2;
    // Size counts the frame, one cell on each side. The playable corners are therefore (1, 1) and
    // (size.y - 2, size.x - 2), and those of the frame (0, 0) and (size.y - 1, size.x - 1).
    const engine::Vec2 first = tile({1, 1})->node()->WorldPosition();
    const engine::Vec2 last = tile({size.y - 2, size.x - 2})->node()->WorldPosition();
    const engine::Vec2 top = tile({0, 0})->node()->WorldPosition();
    const engine::Vec2 bottom = tile({size.y - 1, size.x - 1})->node()->WorldPosition();
    EXPECT_GE(first.x - g->interval_X / 2, -540);
    EXPECT_LE(last.x + g->interval_X / 2, 540);
    // Frame cells carry path pieces but no visible tile, so they need room for half an arm's width
    // around their centre, not for half a cell.
    EXPECT_GE(top.x - armHalf, -540);
    EXPECT_LE(bottom.x + armHalf, 540);
    // (a hundredth of a unit for rounding)
    const float captionBottom = scenes::kHeaderY - 50 + 0.01f;
    const float controlsTop = scenes::kRow1Y + scenes::kControlHeight / 2 - 0.01f;
    EXPECT_LE(first.y + g->interval_Y / 2, captionBottom);
    EXPECT_GE(last.y - g->interval_Y / 2, controlsTop);
    // Path pieces sit kLineRaise above the tile centres, so the shift is added at the top and at
    // the bottom alike.
    EXPECT_LE(top.y + scenes::kLineRaise + armHalf, captionBottom);
    EXPECT_GE(bottom.y + scenes::kLineRaise - armHalf, controlsTop);
  }
}

TEST_F(TapFlowTest, TilesOnAPhoneAreAtLeastFortyCssPixelsApart) {
  struct Case {
    GameMode mode;
    float apart;  // CSS px between neighbouring tile centres on a 390 × 844 phone, at least
  };
  const Case cases[] = {
      {GameMode::normal88, 40}, {GameMode::block77, 44}, {GameMode::normal66, 50}};
  BootWithBackend();
  app->World().GetDevice().SetScreenSize(390, 844);
  app->Step(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(GetTypeTag(c.mode));
    OpenStage(c.mode, 0, false);
    const engine::World& w = app->World();
    const engine::Vec2 a = w.DesignToScreen(tile({1, 1})->node()->WorldPosition());
    const engine::Vec2 right = w.DesignToScreen(tile({1, 2})->node()->WorldPosition());
    const engine::Vec2 below = w.DesignToScreen(tile({2, 1})->node()->WorldPosition());
    EXPECT_GE(right.x - a.x, c.apart);
    // Screen y grows downward, the reverse of design y, so the lower row has the larger value.
    EXPECT_GE(below.y - a.y, c.apart);
  }
}

TEST_F(TapFlowTest, SoundsTapOnAcceptedTapsAndEraseOnEraseAndUndo) {
  OpenBoard(boards::kMixed);
  const int taps = Taps();
  ASSERT_TRUE(TapTile(kOne));
  ASSERT_TRUE(TapTile(kOne));  // refused: still rising
  Settle();
  ASSERT_TRUE(TapTile(kOnePartner));
  Settle();
  EXPECT_EQ(Taps() - taps, 2);
  EXPECT_EQ(EraseSounds(), 1);
  // The undo plays the erase sound again but adds no tap sound, so pressing the button does not
  // count as a tile tap.
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Undo"));
  Settle();
  EXPECT_EQ(EraseSounds(), 2);
  EXPECT_EQ(Taps() - taps, 2);
  // Nothing left to undo: silent.
  ASSERT_TRUE(driver().Tap("Canvas/Controls/Undo"));
  Settle();
  EXPECT_EQ(EraseSounds(), 2);
}

}  // namespace
}  // namespace pairpath::testing
