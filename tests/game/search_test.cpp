/*
 * Tests the search that counts how many ways of erasing clear the current board and how many get
 * stuck. The result text is checked on its own with fixed counts, then through the screen, where a
 * busy indicator blocks input until the result appears or the search is dropped. Expected counts
 * come from running the solver on a separate copy of the board. Boards are opened in answer mode,
 * as the search is refused in normal play.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "solver/create_stage_util.h"

namespace pairpath::testing {
namespace {

using SearchTest = GameTest;

TEST_F(SearchTest, ResultTextsInBothLanguages) {
  struct Case {
    const char* lang;
    bool succeeded;
    int64_t c, d;
    const char* text;
  };
  // The headline depends on the first count: 12 or 7 ways say that the board can be cleared, 0
  // says that it cannot. A failed search has one line and no counts.
  const Case cases[] = {
      {"ja", true, 12, 3,
       "<color=#ffff00ff>この盤面はクリアできます</color>\n\nクリアできる消し方 <b>12</b>通り\n"
       "詰みになる消し方 <b>3</b>通り\n"},
      {"ja", true, 0, 5,
       "<color=#ff0000ff>この盤面は詰んでいます</color>\n\nクリアできる消し方 <b>0</b>通り\n"
       "詰みになる消し方 <b>5</b>通り\n"},
      {"en", true, 7, 0,
       "Stages that can be cleared\n\ncan be cleared count 7\ncannot be cleared count 0\n"},
      {"en", true, 0, 2,
       "Stages that cannot be cleared\n\ncan be cleared count 0\ncannot be cleared count 2\n"},
      {"ja", false, 0, 0, "失敗しました\n"},
      {"en", false, 0, 0, "Error\n"},
  };
  Boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Language(c.lang);
    EXPECT_EQ(MyGameManager::SearchText(c.succeeded, c.c, c.d), c.text);
  }
}

// What the search finds from a board, worked out here on a copy the same way.
ClearSearchResultRoot SearchOf(const std::string& board) {
  // Built from the board's text, so the search works on its own copy and leaves the game's board
  // alone.
  GameUtil copy(board);
  std::vector<EraseSearchResult> nowRoot;
  HashDictionary memo;
  ClearSearchResultRoot root;
  CreateStageUtil::ClearSearch(copy, nowRoot, memo, root);
  return root;
}

TEST_F(SearchTest, TheBusyIndicatorCoversTheBoardUntilTheResultOfThisPositionShows) {
  Language("en");
  OpenStage(GameMode::normal66, 0, true);
  MyGameManager* g = game();
  // Kept to feed the comparison search and to show afterwards that searching changed nothing.
  const std::string before = g->gameUtil->ToString();
  ASSERT_TRUE(driver().Tap("Canvas/Controls/AnswerMode/Search"));
  EXPECT_TRUE(driver().IsActive("Canvas/SearchLoading"));
  // Neither a second search nor a tile can be reached while it shows.
  EXPECT_FALSE(driver().Tap("Canvas/Controls/AnswerMode/Search"));
  // This tile could be erased, so only the indicator on top of it can make the tap fail.
  EXPECT_FALSE(TapTile(g->gameUtil->SearchErasePosiAll().front().origin));
  app->Advance(0.3f);
  EXPECT_FALSE(driver().IsActive("Canvas/SearchLoading"));
  ASSERT_TRUE(driver().IsActive("Canvas/SearchResult"));
  const ClearSearchResultRoot root = SearchOf(before);
  // Makes sure that the comparison below is about a board that can be cleared, with a count that
  // is not zero.
  ASSERT_GT(root.clearStatus.clearCount, 0);
  EXPECT_EQ(driver().TextOf("Canvas/SearchResult/Box/Plate/Text"),
            MyGameManager::SearchText(root.IsActive(), root.clearStatus.clearCount,
                                      root.NonClearCount()));
  EXPECT_EQ(g->gameUtil->ToString(), before);
  // Back closes the result panel first.
  driver().PressBack();
  EXPECT_FALSE(driver().IsActive("Canvas/SearchResult"));
}

TEST_F(SearchTest, TheBusyIndicatorsCloseControlOrEscDropsTheSearch) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Esc" : "close control");
    OpenStage(GameMode::normal66, 0, true);
    ASSERT_TRUE(driver().Tap("Canvas/Controls/AnswerMode/Search"));
    if (byKey)
      driver().PressBack();
    else
      ASSERT_TRUE(driver().Tap("Canvas/SearchLoading/Box/Close"));
    EXPECT_FALSE(driver().IsActive("Canvas/SearchLoading"));
    EXPECT_FALSE(game()->IsSearching());
    // Longer than the 0.3 s within which a result otherwise appears, so a dropped search that
    // still reported would be caught.
    app->Advance(0.5f);
    EXPECT_FALSE(driver().IsActive("Canvas/SearchResult"));
    EXPECT_EQ(Scene(), "Game");
    // And the button works again.
    ASSERT_TRUE(driver().Tap("Canvas/Controls/AnswerMode/Search"));
    app->Advance(0.3f);
    EXPECT_TRUE(driver().IsActive("Canvas/SearchResult"));
  }
}

TEST_F(SearchTest, AStuckPositionSaysSo) {
  Language("ja");
  OpenBoard(boards::kStuck, true);
  ASSERT_TRUE(driver().Tap("Canvas/Controls/AnswerMode/Search"));
  app->Advance(0.3f);
  const std::string text = driver().TextOf("Canvas/SearchResult/Box/Plate/Text");
  // rfind from position 0 matches only at the start, so this tests the headline as a prefix.
  EXPECT_EQ(text.rfind("<color=#ff0000ff>この盤面は詰んでいます</color>\n", 0), 0u) << text;
  EXPECT_NE(text.find("クリアできる消し方 <b>0</b>通り"), std::string::npos);
}

TEST_F(SearchTest, ASearchThatRunsIntoItsLimitShowsTheFailureLine) {
  // A full 8×8 board whose search stops at the node limit.
  std::string board;
  // Tries seeds 1 to 299 and keeps the first board whose search does not finish. A fixed seed
  // gives the same candidate each time.
  for (uint64_t seed = 1; board.empty() && seed < 300; ++seed) {
    CreateStageUtil::Seed(seed);
    // 10 × 10 is the 8×8 play area with its frame of empty cells.
    const std::string candidate = CreateStageUtil::CreateRandomFullBoard({10, 10}, true).ToString();
    if (!SearchOf(candidate).IsActive())
      board = candidate;
  }
  // Fails here, with a clear cause, if no seed gave such a board.
  ASSERT_FALSE(board.empty());
  Language("en");
  OpenBoard(board, true, GameMode::normal88);
  ASSERT_TRUE(driver().Tap("Canvas/Controls/AnswerMode/Search"));
  app->Advance(0.3f);
  EXPECT_EQ(driver().TextOf("Canvas/SearchResult/Box/Plate/Text"), "Error\n");
  // The failed search must leave the position exactly as it was.
  EXPECT_EQ(game()->gameUtil->ToString(), board);
}

TEST_F(SearchTest, RefusedInNormalModeAndAfterTheClear) {
  OpenBoard(boards::kTwoPairs);
  // The method is called directly, so the refusal is tested in the game itself and not in a hidden
  // button.
  game()->Search();
  EXPECT_FALSE(game()->IsSearching());
  EXPECT_FALSE(driver().IsActive("Canvas/SearchLoading"));

  OpenBoard(boards::kTwoPairs, true);
  // Answer mode allows searching, so after these two erases only the clear can be the reason for
  // the refusal.
  ErasePair({1, 1}, {1, 2});
  ErasePair({2, 1}, {2, 2});
  ASSERT_TRUE(game()->isClear);
  game()->Search();
  EXPECT_FALSE(game()->IsSearching());
  EXPECT_FALSE(driver().IsActive("Canvas/SearchLoading"));
}

}  // namespace
}  // namespace pairpath::testing
