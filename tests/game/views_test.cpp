/*
 * Checks the tile and path-piece views below the level of play: sprites, colours, answer labels,
 * animation callbacks, placement and reuse. The tests open a board and then call the views or
 * InitLineObje directly, without taps, so that one effect shows at a time. Animation ends are
 * counted through callbacks: each comes once, or not at all when a later animation takes over.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/animator.h"
#include "engine/template.h"
#include "game_fixture.h"

namespace pairpath::testing {
namespace {

using ViewsTest = GameTest;

// The arms a piece shows, by direction index.
std::set<int> Arms(const LineObje* piece) {
  // The path test below fixes the numbering: 0 is down, 1 right, 2 up and 3 left.
  std::set<int> out;
  for (int i = 0; i < 4; ++i)
    if (piece->lines[i]->node()->ActiveSelf())
      out.insert(i);
  return out;
}

TEST_F(ViewsTest, EveryTemplateCarriesEveryStateItsViewPlays) {
  OpenBoard(boards::kMixed);
  MyGameManager* g = game();
  // Made straight from the template, so the template is what gets tested. A missing state is easy
  // to overlook in play, because Anime just reports its end at once.
  BlockObje* b = engine::Instantiate(g->blockTemplate, g->content);
  ASSERT_NE(b, nullptr);
  for (const char* state : BlockObje::kStates)
    EXPECT_TRUE(b->animator->HasState(state)) << state;
  ASSERT_NE(b->equalObjeAnimetor, nullptr);
  EXPECT_TRUE(b->equalObjeAnimetor->HasState(BlockObje::kEqualState));
  LineObje* piece = engine::Instantiate(g->lineObjeTemplate, g->content);
  ASSERT_NE(piece, nullptr);
  for (const char* state : LineObje::kStates)
    EXPECT_TRUE(piece->animator->HasState(state)) << state;
}

TEST_F(ViewsTest, AnAnimationThatCannotPlayReportsItsEndAtOnce) {
  OpenBoard(boards::kMixed);
  BlockObje* b = tile({1, 1});
  int ends = 0;
  // The callback has to run inside the call itself, as the count is read with no step between.
  b->Anime("NoSuchState", [&ends] { ++ends; });
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(b->IsAnime());
  // A hidden tile cannot play either.
  BlockObje* frame = tile({0, 0});
  ASSERT_FALSE(frame->node()->ActiveSelf());
  frame->Anime("Erase", [&ends] { ++ends; });
  EXPECT_EQ(ends, 2);
  EXPECT_FALSE(game()->IsAnyAnimating());
  Settle();
  EXPECT_EQ(ends, 2);
}

TEST_F(ViewsTest, EachAnimationReportsItsEndOnceAndALowerDropsTheRaisesCallback) {
  OpenBoard(boards::kMixed);
  BlockObje* b = tile({1, 1});
  int up = 0, down = 0;
  b->SelectEffect(true, [&up] { ++up; });
  app->Step(1);
  b->SelectEffect(false, [&down] { ++down; });
  // The lower replaced the raise one step in, so the raise's callback is dropped. The second
  // Settle would bring out a late or repeated report.
  Settle();
  Settle();
  EXPECT_EQ(up, 0);
  EXPECT_EQ(down, 1);
  EXPECT_FALSE(b->IsAnime());
}

TEST_F(ViewsTest, CellValuesShowAsTilesBlocksOrNothing) {
  OpenBoard(boards::kWithBlock, false, GameMode::block77);
  MyGameManager* g = game();
  BlockObje* block = tile({1, 3});
  EXPECT_EQ(block->GetSprite(), g->blockSprite);
  EXPECT_EQ(block->hai->color, block->blockColor);
  // A block ignores the hint tint. The tile below takes it, and SetInfo(1) puts it back to white.
  block->HintEffect(true);
  EXPECT_EQ(block->hai->color, block->blockColor);

  BlockObje* t = tile({1, 1});
  EXPECT_EQ(t->GetSprite(), g->haiSprites[0]);
  t->HintEffect(true);
  EXPECT_NE(t->hai->color, engine::Color::White());
  t->SetInfo(0);
  EXPECT_FALSE(t->node()->ActiveSelf());
  t->SetInfo(1);
  EXPECT_TRUE(t->node()->ActiveSelf());
  EXPECT_EQ(t->hai->color, engine::Color::White());

  t->SetAnswer(-1, true);
  EXPECT_FALSE(t->answerRoot->ActiveSelf());
  EXPECT_TRUE(t->answerFiller->ActiveSelf());
  t->SetAnswer(3, false);
  EXPECT_TRUE(t->answerRoot->ActiveSelf());
  EXPECT_EQ(t->answerText->text, "3");
  EXPECT_EQ(t->answerText->color, engine::Color(0, 0, 0, 1));
  EXPECT_FALSE(t->answerFiller->ActiveSelf());
}

TEST_F(ViewsTest, PathsBecomeOnePiecePerCellWithArmsTowardTheirNeighbours) {
  OpenBoard(boards::kMixed);
  MyGameManager* g = game();
  // Two neighbours: one arm each, toward the other.
  const EraseSearchResult adjacent{{2, 1}, {2, 2}, {}};
  auto pieces = g->InitLineObje(adjacent, MyGameManager::kEraseLine, false);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(Arms(pieces[0]), std::set<int>{1});
  EXPECT_EQ(Arms(pieces[1]), std::set<int>{3});
  EXPECT_EQ(pieces[0]->node()->localPosition,
            tile({2, 1})->node()->localPosition + engine::Vec2(0, 10));
  EXPECT_EQ(pieces[1]->node()->SiblingIndex() + 1, static_cast<int>(g->content->ChildCount()));

  // Round the frame with two bends: (1,1) up to row 0, along it, down to (1,4).
  const EraseSearchResult round{{1, 1}, {1, 4}, {Posi{0, 1}, Posi{0, 4}}};
  // The result lists only the bends. InitLineObje fills in (0, 2) and (0, 3), giving six cells in
  // path order, and the corner at (0, 1) gets arms down and right.
  auto path = g->InitLineObje(round, MyGameManager::kEraseLine, false);
  ASSERT_EQ(path.size(), 6u);
  const std::set<int> expected[] = {{2}, {0, 1}, {1, 3}, {1, 3}, {0, 3}, {2}};
  for (size_t i = 0; i < path.size(); ++i)
    EXPECT_EQ(Arms(path[i]), expected[i]) << i;
}

TEST_F(ViewsTest, FreePiecesAreReusedBeforeNewOnesAndFadingOnesAreNot) {
  OpenBoard(boards::kMixed);
  MyGameManager* g = game();
  const EraseSearchResult adjacent{{2, 1}, {2, 2}, {}};
  // The last argument starts the fade. These two pieces are still fading and so not free, which is
  // why the next call grows the list from 2 to 4.
  auto first = g->InitLineObje(adjacent, MyGameManager::kEraseLine, true);
  const size_t made = g->lineObjesList.size();
  ASSERT_EQ(made, 2u);
  // Still fading: two more pieces are made.
  auto second = g->InitLineObje(adjacent, MyGameManager::kEraseLine, false);
  EXPECT_EQ(g->lineObjesList.size(), 4u);
  EXPECT_NE(second[0], first[0]);
  Settle();
  EXPECT_FALSE(first[0]->node()->ActiveSelf());
  EXPECT_TRUE(second[0]->node()->ActiveSelf());
  // The first pair has faded and is inactive now, while the second still shows. The free pieces
  // come back in their old order and the list stays at 4.
  auto third = g->InitLineObje(adjacent, MyGameManager::kEraseLine, false);
  EXPECT_EQ(g->lineObjesList.size(), 4u);
  EXPECT_EQ(third[0], first[0]);
  EXPECT_EQ(third[1], first[1]);
}

TEST_F(ViewsTest, TilesAreNamedAndPlacedRowByRowFromTheRight) {
  OpenBoard(boards::kMixed);
  MyGameManager* g = game();
  const Posi size = g->gameUtil->Size();
  ASSERT_EQ(g->blockObjeList.size(), static_cast<size_t>(size.y * size.x));
  EXPECT_EQ(g->blockObjeList[0]->posi(), Posi(0, size.x - 1));
  EXPECT_EQ(g->blockObjeList[1]->posi(), Posi(0, size.x - 2));
  EXPECT_EQ(g->blockObjeList[size.x]->posi(), Posi(1, size.x - 1));
  EXPECT_EQ(tile({2, 3})->node()->Name(), "Hai y2:x3");
  // Half the span between the outermost cell centres. With a Size of 8, column 3 lies at 3 - 3.5,
  // half a pitch left of the content's origin, and row 2 at 6 - 3.5, which is 2.5 pitches up.
  const float ox = g->interval_X * (size.x - 1) / 2, oy = g->interval_Y * (size.y - 1) / 2;
  EXPECT_EQ(tile({2, 3})->node()->localPosition,
            engine::Vec2(g->interval_X * 3 - ox, g->interval_Y * (size.y - 2) - oy));
}

}  // namespace
}  // namespace pairpath::testing
