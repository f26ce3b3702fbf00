/*
 * Checks what the player sees and hears when a pair is refused and when no erasable pair is left.
 * Sounds are compared with a count taken earlier, because the audio record keeps growing through
 * the test. The notes and panels are checked by whether their nodes are active.
 */
#include <gtest/gtest.h>

#include "art/sounds.h"
#include "game_fixture.h"

namespace pairpath::testing {
namespace {

using FeedbackTest = GameTest;

TEST_F(FeedbackTest, ARefusedPairShakesTheSecondTileWithASoftSound) {
  OpenBoard(boards::kMixed);
  const int refusals = Plays(art::RefuseSound()->name);
  ASSERT_TRUE(TapTile({2, 2}));
  Settle();
  EXPECT_EQ(Plays(art::RefuseSound()->name), refusals) << "a selection alone is no refusal";
  ASSERT_TRUE(TapTile({2, 4}));
  // The refusal does not have to start on the step of the tap, so up to 30 steps are allowed.
  // Stopping at the state itself lets the sampling below begin near the start of the movement.
  for (int i = 0; i < 30 && tile({2, 4})->animator->CurrentState() != "Refuse"; ++i)
    app->Step(1);
  EXPECT_EQ(tile({2, 4})->animator->CurrentState(), "Refuse");
  EXPECT_EQ(Plays(art::RefuseSound()->name), refusals + 1);
  EXPECT_EQ(game()->nowOrigin, tile({2, 4}));
  // It moves sideways, then rests where it was, still raised and the selection.
  float widest = 0;
  // The offset ends at 0 again, so one sample could miss the movement; the largest of 12 is kept.
  for (int i = 0; i < 12; ++i) {
    app->Step(1);
    widest = std::max(widest, std::abs(tile({2, 4})->hai->node()->pose.offset.x));
  }
  EXPECT_GT(widest, 3.0f);
  Settle();
  EXPECT_FLOAT_EQ(tile({2, 4})->hai->node()->pose.offset.x, 0);
  EXPECT_GT(tile({2, 4})->hai->node()->pose.offset.y, 0);
  EXPECT_FALSE(tile({2, 4})->IsAnime());
  // An erased pair sounds as before.
  EXPECT_EQ(Plays(art::RefuseSound()->name), refusals + 1);
}

TEST_F(FeedbackTest, TheLastEraseBeforeAStuckBoardShowsAQuietNote) {
  struct Case {
    const char* lang;
    const char* text;
  };
  const Case cases[] = {{"en", "No pairs left — undo or restart"},
                        {"ja", "もう消せるペアがありません — もどすか、やりなおしで"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    Language(c.lang);
    OpenBoard(boards::kStuckAfterThrees);
    EXPECT_FALSE(driver().IsActive("Canvas/StuckNote"));
    ErasePair({1, 3}, {2, 3});
    ASSERT_TRUE(driver().IsActive("Canvas/StuckNote"));
    EXPECT_EQ(driver().TextOf("Canvas/StuckNote/Text"), c.text);
    EXPECT_FALSE(driver().IsActive("Canvas/NoErase"));
    // Tiles under it still take taps.
    EXPECT_TRUE(TapTile({2, 1}));
    Settle();
    // Hint mode says it with its own panel instead.
    ASSERT_TRUE(driver().Tap("Canvas/Controls/Hint"));
    EXPECT_FALSE(driver().IsActive("Canvas/StuckNote"));
    EXPECT_TRUE(driver().IsActive("Canvas/NoErase"));
    ASSERT_TRUE(driver().Tap("Canvas/NoErase/Close"));
    ASSERT_TRUE(driver().Tap("Canvas/Controls/Hint"));
    // Leaving hint mode brings the note back, as the board is still stuck. Undo then returns the
    // 3s, which are a pair to erase, and the note goes.
    EXPECT_TRUE(driver().IsActive("Canvas/StuckNote"));
    ASSERT_TRUE(driver().Tap("Canvas/Controls/Undo"));
    EXPECT_FALSE(driver().IsActive("Canvas/StuckNote"));
  }
}

TEST_F(FeedbackTest, NoNoteWhilePairsAreLeftOrAfterTheClear) {
  OpenBoard(boards::kTwoPairs);
  ErasePair({1, 1}, {1, 2});
  EXPECT_FALSE(driver().IsActive("Canvas/StuckNote"));
  // The cleared board has no pairs left either, so it must not be taken for a stuck one.
  ErasePair({2, 1}, {2, 2});
  EXPECT_FALSE(driver().IsActive("Canvas/StuckNote"));
}

}  // namespace
}  // namespace pairpath::testing
