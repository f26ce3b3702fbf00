/*
 * Applies the player's commands to one board and returns what each did as a value, while the const
 * queries work out the views from the present state. Tap selects or erases, and the erase that
 * empties the board goes through MakeClear, which sets clear_ and so shuts off undo, hints and
 * search. The stored-state flags in start_ are used up as they are reported, so an unlock or a
 * first solve is handed out once per session.
 */
#include "play/play_session.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "solver/create_stage_util.h"

namespace pairpath::play {

// board_ reads start_, not the moved-from parameter; this relies on start_ being declared before
// board_.
PlaySession::PlaySession(PlayStart start) : start_(std::move(start)), board_(start_.stageSource) {}

// The bounds are tested first, so At is not asked for a cell off the board. Values at or below
// Empty are no tiles.
bool PlaySession::IsTile(Posi cell) const {
  const Posi size = board_.Size();
  if (cell.y < 0 || cell.x < 0 || cell.y >= size.y || cell.x >= size.x)
    return false;
  return board_.At(cell) > GameUtil::Empty;
}

// With a tile selected, tapping it again deselects it, and one of another kind takes over the
// selection. One of the same kind is erased with it or, without a path, becomes the selection with
// why set to NoPath. A refused tap leaves the selection alone.
TapEvent PlaySession::Tap(Posi cell) {
  TapEvent ev;
  ev.cell = cell;
  if (!IsTile(cell)) {
    ev.why = Refusal::NotATile;
    return ev;
  }
  // A copy, because selected_ changes below while the old cell is still needed.
  const std::optional<Posi> a = selected_;
  ev.lowered = a;
  if (a && *a == cell) {
    selected_.reset();
    ev.kind = TapEvent::Kind::Deselected;
    return ev;
  }
  const int32_t kind = board_.At(cell);
  if (a && board_.At(*a) == kind) {
    // What the lines showed for the pair is the board before it goes.
    ev.attempt = HintLinesFor({*a, cell});
    // Erase both tests the path and changes the board, so no separate check comes before it.
    if (const std::optional<EraseSearchResult> r = board_.Erase(*a, cell, kind)) {
      selected_.reset();
      ev.kind = TapEvent::Kind::Erased;
      ev.path = *r;
      ev.tileKind = kind;
      if (board_.IsClear())
        ev.cleared = MakeClear();
      return ev;
    }
    ev.why = Refusal::NoPath;
  }
  selected_ = cell;
  ev.kind = TapEvent::Kind::Selected;
  return ev;
}

bool PlaySession::Deselect() {
  const bool had = selected_.has_value();
  selected_.reset();
  return had;
}

UndoEvent PlaySession::Undo() {
  UndoEvent ev;
  if (clear_) {
    ev.why = Refusal::Cleared;
    return ev;
  }
  const std::optional<EraseLog> undone = board_.Reverse();
  if (!undone) {
    ev.why = Refusal::NothingToUndo;
    return ev;
  }
  ev.path = undone->eraseSearchResult();
  ev.kind = undone->type();
  // Only a successful undo drops the selection; a refused one leaves it standing.
  ev.lowered = selected_;
  selected_.reset();
  return ev;
}

Cleared PlaySession::MakeClear() {
  clear_ = true;
  Cleared c;
  c.stage = start_.stage;
  // Each flag is read and cleared in one step, so a later clear or give-up does not ask for the
  // same unlock or reward again. Restart also reads unsolved, and so opens a solved stage in
  // answer mode.
  c.unlockNext = std::exchange(start_.nextLocked, false);
  c.firstSolve = std::exchange(start_.unsolved, false);
  if (c.firstSolve) {
    c.reward = kClearReward;
    c.record = ClearRecord(start_.gameMode, useHint_, start_.stage);
  }
  return c;
}

// The clear_ test makes a second call return nothing.
std::optional<Cleared> PlaySession::ClearAtStart() {
  if (clear_ || !board_.IsClear())
    return std::nullopt;
  return MakeClear();
}

Refusal PlaySession::ToggleHint() {
  if (clear_)
    return Refusal::Cleared;
  hintMode_ = !hintMode_;
  // Stays set when hint mode is switched off again, as the record tells whether hints were used at
  // any time in this play.
  if (hintMode_)
    useHint_ = true;
  return Refusal::None;
}

Refusal PlaySession::ToggleAnswerView() {
  if (!start_.answerMode)
    return Refusal::NormalMode;
  answerView_ = !answerView_;
  return Refusal::None;
}

GaveUp PlaySession::GiveUp() {
  GaveUp g;
  // A give-up after a clear or in answer mode would downgrade a perfect clear.
  if (start_.answerMode || clear_) {
    g.why = start_.answerMode ? Refusal::AnswerMode : Refusal::Cleared;
    return g;
  }
  g.stage = start_.stage;
  g.unlockNext = std::exchange(start_.nextLocked, false);
  g.record = GiveUpRecord(start_.gameMode, useHint_, start_.stage);
  // A clear later in this play is then no first solve and pays nothing, and Restart opens the
  // stage in answer mode.
  start_.unsolved = false;
  return g;
}

Refusal PlaySession::SearchRefusal() const {
  if (clear_)
    return Refusal::Cleared;
  if (!start_.answerMode)
    return Refusal::NormalMode;
  return Refusal::None;
}

// Static and on its own board, so it neither reads nor changes the session.
SearchResult PlaySession::Search(const std::string& position) {
  SearchResult out;
  try {
    GameUtil copy(position);
    std::vector<EraseSearchResult> nowRoot;
    HashDictionary hashDictionary;
    ClearSearchResultRoot root;
    CreateStageUtil::ClearSearch(copy, nowRoot, hashDictionary, root);
    out.succeeded = root.IsActive();
    out.clearCount = root.clearStatus.clearCount;
    out.nonClearCount = root.NonClearCount();
  } catch (const std::exception& e) {
    // Drops counts already filled in, so a failure reports zeros with its error.
    out = {};
    out.error = e.what();
  }
  return out;
}

StageToLoad PlaySession::Restart() const {
  return {start_.stage, !start_.unsolved};
}

std::optional<StageToLoad> PlaySession::Next(int32_t tableSize, bool nextUnsolved) const {
  // Going on takes a clear or answer mode. Stages count from 0: in a table of 50, stage 49 gives n
  // = 50 and no next stage.
  if (!clear_ && !start_.answerMode)
    return std::nullopt;
  const int32_t n = start_.stage + 1;
  if (n >= tableSize)
    return std::nullopt;
  return StageToLoad{n, !nextUnsolved};
}

std::vector<EraseSearchResult> PlaySession::HintPairs() const {
  if (!hintMode_ || clear_)
    return {};
  return board_.SearchErasePosiAll();
}

bool PlaySession::NoEraseShown() const {
  return hintMode_ && !clear_ && board_.SearchErasePosiAll().empty();
}

// The board is asked besides clear_, because one that starts solved has no pairs either until
// ClearAtStart has run.
bool PlaySession::Stuck() const {
  // Hint mode says it with its own panel.
  return !hintMode_ && !clear_ && !board_.IsClear() && board_.SearchErasePosiAll().empty();
}

// A pair with both ends among the cells is listed once. Tap calls this before erasing, while both
// tiles are still on the board.
HintLines PlaySession::HintLinesFor(const std::vector<Posi>& cells) {
  HintLines lines;
  if (!hintMode_ || cells.empty())
    return lines;
  lines.opened = board_.DifferenceSearch(cells);
  const auto touches = [&cells](Posi p) {
    return std::find(cells.begin(), cells.end(), p) != cells.end();
  };
  for (const EraseSearchResult& pair : board_.SearchErasePosiAll())
    if (touches(pair.origin) || touches(pair.target))
      lines.partners.push_back(pair);
  return lines;
}

std::vector<Posi> PlaySession::EqualCells() const {
  std::vector<Posi> cells;
  if (!selected_ || !hintMode_)
    return cells;
  const int32_t kind = board_.At(*selected_);
  const Posi size = board_.Size();
  // In the order the screen made its tiles: rows down, each row from the right.
  for (int32_t i = 0; i < size.y; ++i)
    for (int32_t j = size.x - 1; j >= 0; --j)
      if (board_.At(i, j) != GameUtil::Empty && board_.At(i, j) == kind)
        cells.emplace_back(i, j);
  return cells;
}

// One step outside the board rejects the whole answer. An empty answer fits and yields no marks.
bool PlaySession::AnswerFits() const {
  const Posi size = board_.Size();
  const auto inside = [size](Posi p) {
    return p.y >= 0 && p.x >= 0 && p.y < size.y && p.x < size.x;
  };
  return std::all_of(start_.answer.begin(), start_.answer.end(), [&](const EraseSearchResult& s) {
    return inside(s.origin) && inside(s.target);
  });
}

std::vector<AnswerMark> PlaySession::AnswerMarks() const {
  std::vector<AnswerMark> marks;
  // The debug stage is played under other stages' answers, and a damaged answer text loads as an
  // empty table: mark nothing rather than a cell outside this board.
  if (!start_.answerMode || !AnswerFits())
    return marks;
  const int32_t t = board_.Turn();
  for (size_t k = 0; k < start_.answer.size(); ++k) {
    const int32_t number = answerView_ ? static_cast<int32_t>(k) + 1 : -1;
    // Steps already passed stay due: at turn 2, k = 0, 1 and 2 are due, shown as 1, 2 and 3.
    // Hiding the numbers does not change this.
    const bool due = t >= static_cast<int32_t>(k);
    marks.push_back({start_.answer[k].origin, number, due});
    marks.push_back({start_.answer[k].target, number, due});
  }
  return marks;
}

// The mode's tag, a letter and the 0-based stage: stage 12 ends in "H12" with hints and "C12"
// without. A give-up ends in "HG12" or "G12".
std::string PlaySession::ClearRecord(GameMode mode, bool useHint, int32_t stage) {
  return GetTypeTag(mode) + (useHint ? "H" : "C") + std::to_string(stage);
}

std::string PlaySession::GiveUpRecord(GameMode mode, bool useHint, int32_t stage) {
  return GetTypeTag(mode) + (useHint ? "HG" : "G") + std::to_string(stage);
}

}  // namespace pairpath::play
