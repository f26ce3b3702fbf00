#include "play/play_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pairpath::play {
namespace {

// 3 x 4 play area. Kinds 1 and 4 can be erased round the frame; the 6 at (2,2) is walled in, so
// the two 6s have no path.
//   1 2 3 1
//   5 6 5 6
//   4 3 2 4
constexpr const char* kMixed = "5|6|0,0,0,0,0,0,0,1,2,3,1,0,0,5,6,5,6,0,0,4,3,2,4,0,0,0,0,0,0,0";
constexpr Posi kOne{1, 1}, kOnePartner{1, 4}, kTwo{1, 2}, kWalledSix{2, 2}, kOtherSix{2, 4};
// Two adjacent pairs: 1 1 / 2 2.
constexpr const char* kTwoPairs = "4|4|0,0,0,0,0,1,1,0,0,2,2,0,0,0,0,0";
// One pair beside a fixed block.
constexpr const char* kWithBlock = "4|5|0,0,0,0,0,0,1,1,-1,0,0,-1,0,0,0,0,0,0,0,0";
// Stuck from the start: 1 2 / 2 1.
constexpr const char* kStuck = "4|4|0,0,0,0,0,1,2,0,0,2,1,0,0,0,0,0";
// The 2 at (2,2) can go with the 2 above it, and taking it away opens the 1s beside it.
//   5 2 6 5
//   1 2 1 7
//   7 3 3 6
constexpr const char* kOpening = "5|6|0,0,0,0,0,0,0,5,2,6,5,0,0,1,2,1,7,0,0,7,3,3,6,0,0,0,0,0,0,0";
constexpr const char* kEmpty = "3|3|0,0,0,0,0,0,0,0,0";

PlayStart Start(const char* board, bool answerMode = false) {
  PlayStart s;
  s.stageSource = board;
  s.answerMode = answerMode;
  s.gameMode = GameMode::normal66;
  s.stage = 4;
  s.unsolved = !answerMode;
  s.nextLocked = true;
  return s;
}

using Kind = TapEvent::Kind;

struct TapCase {
  const char* name;
  std::vector<Posi> before;
  Posi tap;
  Kind kind;
  Refusal why;
  std::optional<Posi> lowered;
  std::optional<Posi> selected;
  int turn;
};

TEST(PlaySessionTap, SelectionTransitionsAndRefusals) {
  const TapCase cases[] = {
      {"idle: the tile is selected", {}, kOne, Kind::Selected, Refusal::None, {}, kOne, 0},
      {"the selected tile again: deselected",
       {kOne},
       kOne,
       Kind::Deselected,
       Refusal::None,
       kOne,
       std::nullopt,
       0},
      {"its partner: the pair goes at once",
       {kOne},
       kOnePartner,
       Kind::Erased,
       Refusal::None,
       kOne,
       std::nullopt,
       1},
      {"same kind, no path: the selection moves",
       {kWalledSix},
       kOtherSix,
       Kind::Selected,
       Refusal::NoPath,
       kWalledSix,
       kOtherSix,
       0},
      {"another kind: the selection moves",
       {kOne},
       kTwo,
       Kind::Selected,
       Refusal::None,
       kOne,
       kTwo,
       0},
      {"an empty frame cell", {kOne}, {0, 0}, Kind::Refused, Refusal::NotATile, {}, kOne, 0},
      {"off the board", {kOne}, {9, 1}, Kind::Refused, Refusal::NotATile, {}, kOne, 0},
      {"an erased cell",
       {kOne, kOnePartner},
       kOne,
       Kind::Refused,
       Refusal::NotATile,
       {},
       std::nullopt,
       1},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlaySession s(Start(kMixed));
    for (Posi p : c.before)
      s.Tap(p);
    const TapEvent ev = s.Tap(c.tap);
    EXPECT_EQ(ev.kind, c.kind);
    EXPECT_EQ(ev.why, c.why);
    EXPECT_EQ(ev.lowered, c.lowered);
    EXPECT_EQ(s.Selected(), c.selected);
    EXPECT_EQ(s.Board().Turn(), c.turn);
  }
}

TEST(PlaySessionTap, AFixedBlockIsNoTile) {
  PlaySession s(Start(kWithBlock));
  EXPECT_EQ(s.Tap({1, 3}).why, Refusal::NotATile);
  EXPECT_EQ(s.Selected(), std::nullopt);
}

TEST(PlaySessionTap, AnErasedPairCarriesItsPathAndKind) {
  PlaySession s(Start(kMixed));
  s.Tap(kOne);
  const TapEvent ev = s.Tap(kOnePartner);
  ASSERT_EQ(ev.kind, Kind::Erased);
  EXPECT_EQ(ev.tileKind, 1);
  EXPECT_EQ(ev.path.origin, kOne);
  EXPECT_EQ(ev.path.target, kOnePartner);
  EXPECT_EQ(ev.path.root.size(), 2u);  // round the frame above
  EXPECT_EQ(s.Board().At(kOne), GameUtil::Empty);
  EXPECT_EQ(s.Board().At(kOnePartner), GameUtil::Empty);
  EXPECT_FALSE(ev.cleared);
}

TEST(PlaySessionUndo, WalksBackOnePairAtATimeAndDropsTheSelection) {
  PlaySession s(Start(kMixed));
  EXPECT_EQ(s.Undo().why, Refusal::NothingToUndo);
  s.Tap(kOne);
  const EraseSearchResult erased = s.Tap(kOnePartner).path;
  s.Tap(kTwo);
  const UndoEvent ev = s.Undo();
  EXPECT_EQ(ev.why, Refusal::None);
  EXPECT_EQ(ev.path, erased);
  EXPECT_EQ(ev.kind, 1);
  EXPECT_EQ(ev.lowered, kTwo);
  EXPECT_EQ(s.Selected(), std::nullopt);
  EXPECT_EQ(s.Board().Turn(), 0);
  EXPECT_EQ(s.Board().At(kOne), 1);
  EXPECT_EQ(s.Undo().why, Refusal::NothingToUndo);
}

struct ClearCase {
  const char* name;
  bool answerMode;
  bool unsolved;
  bool nextLocked;
  bool hint;
  bool firstSolve;
  int reward;
  std::string record;
};

TEST(PlaySessionClear, TheLastPairDecidesWhatIsStored) {
  const ClearCase cases[] = {
      {"first solve", false, true, true, false, true, 10, "MC4"},
      {"first solve with hints once on", false, true, false, true, true, 10, "MH4"},
      {"a given-up stage solved later", false, false, true, false, false, 0, ""},
      {"answer mode", true, false, true, false, false, 0, ""},
  };
  for (const ClearCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayStart start = Start(kTwoPairs, c.answerMode);
    start.unsolved = c.unsolved;
    start.nextLocked = c.nextLocked;
    PlaySession s(start);
    if (c.hint) {
      s.ToggleHint();
      s.ToggleHint();
    }
    s.Tap({1, 1});
    EXPECT_FALSE(s.Tap({1, 2}).cleared);
    s.Tap({2, 1});
    const TapEvent last = s.Tap({2, 2});
    ASSERT_TRUE(last.cleared);
    EXPECT_EQ(last.cleared->stage, 4);
    EXPECT_EQ(last.cleared->unlockNext, c.nextLocked);
    EXPECT_EQ(last.cleared->firstSolve, c.firstSolve);
    EXPECT_EQ(last.cleared->reward, c.reward);
    EXPECT_EQ(last.cleared->record, c.record);
    EXPECT_TRUE(s.IsClear());
    // Solved: the restart plays it in answer mode.
    EXPECT_TRUE(s.Restart().answerMode);
  }
}

TEST(PlaySessionClear, AfterTheClearUndoHintsSearchAndGiveUpAreRefusedButNextWorks) {
  PlaySession s(Start(kTwoPairs));
  EXPECT_EQ(s.Next(10, true), std::nullopt);  // normal mode, not solved yet
  s.Tap({1, 1});
  s.Tap({1, 2});
  s.Tap({2, 1});
  s.Tap({2, 2});
  EXPECT_EQ(s.Undo().why, Refusal::Cleared);
  EXPECT_EQ(s.ToggleHint(), Refusal::Cleared);
  EXPECT_FALSE(s.HintMode());
  EXPECT_EQ(s.SearchRefusal(), Refusal::Cleared);
  EXPECT_EQ(s.GiveUp().why, Refusal::Cleared);
  const std::optional<StageToLoad> next = s.Next(10, true);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->stage, 5);
  EXPECT_FALSE(next->answerMode);
  EXPECT_EQ(s.Next(5, true), std::nullopt);  // the last stage of its table
}

TEST(PlaySessionClear, ABoardWithNothingLeftClearsAtTheStartOnce) {
  PlaySession s(Start(kEmpty));
  const std::optional<Cleared> c = s.ClearAtStart();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->firstSolve);
  EXPECT_EQ(s.ClearAtStart(), std::nullopt);
  EXPECT_EQ(PlaySession(Start(kMixed)).ClearAtStart(), std::nullopt);
}

TEST(PlaySessionHints, TintsLinesAndTheEqualKindFollowHintMode) {
  PlaySession s(Start(kOpening));
  s.Tap({2, 2});
  EXPECT_TRUE(s.HintPairs().empty());
  EXPECT_TRUE(s.HintLinesFor({{2, 2}}).partners.empty());
  EXPECT_TRUE(s.EqualCells().empty());

  ASSERT_EQ(s.ToggleHint(), Refusal::None);
  EXPECT_EQ(s.HintPairs(), s.Board().SearchErasePosiAll());
  const HintLines lines = s.HintLinesFor({{2, 2}});
  EXPECT_EQ(lines.partners, (std::vector<EraseSearchResult>{{{1, 2}, {2, 2}, {}}}));
  EXPECT_EQ(lines.opened, (std::vector<EraseSearchResult>{{{2, 1}, {2, 3}, {}}}));
  EXPECT_EQ(s.EqualCells(), (std::vector<Posi>{{1, 2}, {2, 2}}));
  // Searching leaves the board as it was.
  EXPECT_EQ(s.Board().ToString(), std::string(kOpening));

  // The pair's lines are those of the board before it goes.
  const TapEvent ev = s.Tap({1, 2});
  ASSERT_EQ(ev.kind, Kind::Erased);
  EXPECT_EQ(ev.attempt.opened, lines.opened);

  s.ToggleHint();
  EXPECT_FALSE(s.HintMode());
  EXPECT_TRUE(s.UseHint());
  EXPECT_TRUE(s.HintPairs().empty());
}

TEST(PlaySessionHints, AStuckBoardShowsThePanelInHintModeAndTheNoteOutsideIt) {
  PlaySession stuck(Start(kStuck));
  EXPECT_TRUE(stuck.Stuck());
  EXPECT_FALSE(stuck.NoEraseShown());
  stuck.ToggleHint();
  EXPECT_FALSE(stuck.Stuck());
  EXPECT_TRUE(stuck.NoEraseShown());

  PlaySession open(Start(kMixed));
  EXPECT_FALSE(open.Stuck());
  open.ToggleHint();
  EXPECT_FALSE(open.NoEraseShown());
  EXPECT_FALSE(PlaySession(Start(kEmpty)).Stuck());
}

PlayStart WithAnswer(const char* board) {
  PlayStart start = Start(board, true);
  start.answer = {{{1, 1}, {1, 2}, {}}, {{2, 1}, {2, 2}, {}}};
  return start;
}

TEST(PlaySessionAnswer, TheDueStepFollowsThePlayAndHidingKeepsIt) {
  PlaySession s(WithAnswer(kTwoPairs));
  EXPECT_EQ(s.AnswerMarks(),
            (std::vector<AnswerMark>{
                {{1, 1}, 1, true}, {{1, 2}, 1, true}, {{2, 1}, 2, false}, {{2, 2}, 2, false}}));
  s.Tap({1, 1});
  s.Tap({1, 2});
  EXPECT_TRUE(s.AnswerMarks()[2].due);

  ASSERT_EQ(s.ToggleAnswerView(), Refusal::None);
  EXPECT_FALSE(s.AnswerView());
  for (const AnswerMark& m : s.AnswerMarks()) {
    EXPECT_EQ(m.number, -1);
    EXPECT_TRUE(m.due);
  }
}

TEST(PlaySessionAnswer, NormalModeAndAnAnswerOffTheBoardMarkNothing) {
  PlayStart normal = WithAnswer(kTwoPairs);
  normal.answerMode = false;
  PlaySession n(normal);
  EXPECT_TRUE(n.AnswerMarks().empty());
  EXPECT_EQ(n.ToggleAnswerView(), Refusal::NormalMode);
  EXPECT_TRUE(n.AnswerView());

  PlayStart off = WithAnswer(kTwoPairs);
  off.answer.push_back({{1, 1}, {4, 4}, {}});
  PlaySession o(off);
  EXPECT_FALSE(o.AnswerFits());
  EXPECT_TRUE(o.AnswerMarks().empty());
}

TEST(PlaySessionGiveUp, StoresOnceWithItsRecordAndIsRefusedInAnswerMode) {
  PlaySession s(Start(kMixed));
  s.ToggleHint();
  const GaveUp g = s.GiveUp();
  ASSERT_EQ(g.why, Refusal::None);
  EXPECT_EQ(g.stage, 4);
  EXPECT_TRUE(g.unlockNext);
  EXPECT_EQ(g.record, "MHG4");
  EXPECT_FALSE(s.GiveUp().unlockNext);  // already unlocked by the first

  PlayStart plain = Start(kMixed);
  plain.gameMode = GameMode::block77;
  EXPECT_EQ(PlaySession(plain).GiveUp().record, "SG4");
  EXPECT_EQ(PlaySession(Start(kMixed, true)).GiveUp().why, Refusal::AnswerMode);
}

TEST(PlaySessionSearch, CountsFromThePresentPositionAndFailsSoundly) {
  PlaySession normal(Start(kTwoPairs));
  EXPECT_EQ(normal.SearchRefusal(), Refusal::NormalMode);

  PlaySession s(Start(kTwoPairs, true));
  EXPECT_EQ(s.SearchRefusal(), Refusal::None);
  const SearchResult open = PlaySession::Search(s.SearchPosition());
  EXPECT_TRUE(open.succeeded);
  EXPECT_GT(open.clearCount, 0);

  const SearchResult stuck = PlaySession::Search(kStuck);
  EXPECT_TRUE(stuck.succeeded);
  EXPECT_EQ(stuck.clearCount, 0);

  const SearchResult bad = PlaySession::Search("2|2|x");
  EXPECT_FALSE(bad.succeeded);
  EXPECT_EQ(bad.clearCount, 0);
  EXPECT_FALSE(bad.error.empty());
}

TEST(PlaySessionStart, AMalformedStageThrows) {
  EXPECT_ANY_THROW(PlaySession(Start("3|3|1,2")));
}

}  // namespace
}  // namespace pairpath::play
