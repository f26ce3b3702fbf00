/*
 * Turns presses on the board into commands for the play session and shows the events it answers
 * with. StartUp builds the session and one tile view per cell. A tap, an undo or a deselect
 * changes the session first, then brings nowOrigin in line, then starts animations whose callbacks
 * do the rest, such as hints, answer marks and the clear. The session can therefore be ahead of
 * the views, which is why these handlers check for moving tiles before they act. gameUtil points
 * into the session, so the two are set and dropped together. Paths are drawn with line pieces
 * reused from a pool.
 */
#include "game/my_game_manager.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "app/localize_text.h"
#include "app/main_manager.h"
#include "app/save_data.h"
#include "app/sound_manager.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "services/add_mob_banner.h"
#include "stages/game_mode.h"
#include "stages/stage_data.h"

namespace pairpath {

namespace {
// Store key of the first-run help; a missing value reads as 0 and opens the dialog once.
constexpr const char* kHelpKey = "HELPKEY";

// Null entries are skipped, so a layout may leave out some of the nodes.
void ShowAll(const std::vector<engine::Node*>& objes, bool show) {
  for (engine::Node* n : objes)
    if (n)
      n->SetActive(show);
}
}  // namespace

// The callbacks capture this, so the listener ids are kept for OnDestroy; a callback left
// connected would run on a destroyed controller.
void MyGameManager::Awake() {
  engine::Input& input = world().GetInput();
  backListener_ = input.back.Connect([this] { OnBack(); });
  pointerListener_ = input.pointer.Connect([this](engine::PointerPhase phase, engine::Vec2) {
    if (phase == engine::PointerPhase::Down)
      OnPress();
  });
  keyListener_ = input.key.Connect([this](engine::Key key) { OnKey(key); });
}

void MyGameManager::OnDestroy() {
  engine::Input& input = world().GetInput();
  input.back.Disconnect(backListener_);
  input.pointer.Disconnect(pointerListener_);
  input.key.Disconnect(keyListener_);
}

void MyGameManager::Start() {
  StartUp();
}

// SetUp must succeed before anything below it runs, because the later steps show the state of a
// session and its views.
void MyGameManager::StartUp() {
  ShowAll(normalModeObje, !AnswerMode());
  ShowAll(answerModeObje, AnswerMode());
  if (!SetUp()) {
    // Nothing to play: never read a missing board, go back to the list instead.
    StartSequence(ReturnToStageSelect());
    return;
  }
  // The session can report a clear before any tap; the clear flow then starts right here, and the
  // rest of the start-up still runs.
  MoveEndCheck();

  engine::Settings& store = SaveData::Store();
  if (store.GetInt(kHelpKey, 0) == 0) {
    if (helpDialog)
      helpDialog->SetActive(true);
    // Written without a flush: the next flushed write carries it.
    store.SetInt(kHelpKey, 1);
  }

  if (AnswerMode()) {
    // Runs as a sequence of its own, so a slow load of the answers does not hold up the rest of
    // the start.
    StartSequence(SetAnswerWhenLoaded());
    AnswerBottonUpdate();
    if (searchButton)
      searchButton->SetActive(true);
  }
  HintLayoutUpdate();
  RefreshControls();
  // Loads while the stage is played, for the end of the clear sequence.
  if (!AnswerMode() && MainManager::instance && MainManager::instance->addMobBanner)
    MainManager::instance->addMobBanner->RequestInterstitial();
}

engine::Sequence MyGameManager::ReturnToStageSelect() {
  // The fade that brought this screen in drops every scene change until it is over.
  co_await engine::WaitWhile([] {
    return MainManager::instance && MainManager::instance->fade &&
           MainManager::instance->fade->IsShowing();
  });
  if (MainManager::instance)
    MainManager::instance->SceneChenge("StageSelect");
}

// On success the session, gameUtil and a full grid of views exist. On an empty source, a malformed
// stage string or a template that makes nothing, it returns false with no session from this call
// left to play.
bool MyGameManager::SetUp() {
  if (StageSource().empty()) {
    engine::Log::Debug("game screen: no stage to play");
    return false;
  }
  try {
    session_ = std::make_unique<play::PlaySession>(PlayStartHere());
  } catch (const std::exception& e) {
    engine::Log::Debugf("game screen: the stage string is malformed: {}", e.what());
    // gameUtil points at the session's board, so it must not outlive the session.
    session_.reset();
    gameUtil = nullptr;
    return false;
  }
  gameUtil = &session_->Board();
  const Posi size = gameUtil->Size();
  // Half the board's width, taken off each x to centre the columns: with 4 columns and an interval
  // of 104, ox is 156 and the columns sit at -156, -52, 52 and 156.
  const float ox = interval_X * static_cast<float>(size.x - 1) / 2;
  const float oy = interval_Y * static_cast<float>(size.y - 1) / 2;
  for (BlockObje* b : blockObjeList)
    b->node()->SetActive(false);
  blockObjes.assign(size.y, std::vector<BlockObje*>(size.x, nullptr));
  for (int32_t i = 0; i < size.y; ++i) {
    // Columns run from the right, so blockObjeList holds each row from its last column to its
    // first; blockObjes is still indexed by the true column.
    for (int32_t j = size.x - 1; j >= 0; --j) {
      BlockObje* b = engine::Instantiate(blockTemplate, content);
      if (!b) {
        engine::Log::Debug("game screen: the tile template made nothing");
        session_.reset();
        gameUtil = nullptr;
        return false;
      }
      blockObjeList.push_back(b);
      engine::Node* n = b->node();
      n->SetName(fmt::format("{0} y{1}:x{2}", n->Name(), i, j));
      n->SetParent(content);
      // Rows count downward while y grows upward, hence size.y - i. With 4 rows and an interval of
      // 124, oy is 186 and rows 0 to 3 sit at 310, 186, 62 and -62.
      n->localPosition = {interval_X * static_cast<float>(j) - ox,
                          interval_Y * static_cast<float>(size.y - i) - oy};
      n->localScale = {1, 1};
      n->localRotation = 0;
      b->SetInfo(this, Posi(i, j), gameUtil->At(i, j));
      blockObjes[i][j] = b;
    }
  }
  SetCaption();
  return true;
}

// The stored stage index starts at 0 and the caption at 1: index 4 in normal66 reads "6×6 Stage5"
// when the language is not Japanese. A mode without a case gets no prefix.
void MyGameManager::SetCaption() {
  if (!stageNumText)
    return;
  const bool jap = LocalizeText::IsJap();
  const int32_t n = CurrentSelection().nowSelectStage + 1;
  std::string prefix;
  switch (CurrentSelection().gameMode) {
    case GameMode::block77:
      prefix = jap ? "固定牌入り" : "Fixed board ";
      break;
    case GameMode::normal88:
      prefix = jap ? "8×8の" : "8×8 ";
      break;
    case GameMode::normal66:
      prefix = jap ? "6×6の" : "6×6 ";
      break;
  }
  stageNumText->text = prefix + (jap ? "盤面 " : "Stage") + std::to_string(n);
}

// Gathers the whole input of a new session, so the session is handed the stage states instead of
// reading the store here and there. The answer is filled in only in answer mode, and only when the
// table is loaded and has this stage.
play::PlayStart MyGameManager::PlayStartHere() {
  const Selection& selection = CurrentSelection();
  play::PlayStart start;
  start.stageSource = StageSource();
  start.answerMode = AnswerMode();
  start.gameMode = selection.gameMode;
  start.stage = selection.nowSelectStage;
  start.unsolved = SaveData::GetStageState(start.stage) == StageState::Select;
  start.nextLocked = SaveData::GetStageState(start.stage + 1) == StageState::Lock;
  const AnswerTable* table = StageData::AnswerData();
  if (AnswerMode() && table && start.stage >= 0 && static_cast<size_t>(start.stage) < table->size())
    start.answer = (*table)[start.stage];
  return start;
}

bool MyGameManager::MoveEndCheck() {
  if (!session_)
    return false;
  if (const std::optional<play::Cleared> cleared = session_->ClearAtStart()) {
    Clear(*cleared);
    return true;
  }
  return false;
}

BlockObje* MyGameManager::ViewAt(Posi p) const {
  // The row is checked before blockObjes[p.y] is read for the column check, so a position outside
  // the grid, or an empty grid, gives null.
  if (p.y < 0 || p.x < 0 || p.y >= static_cast<int32_t>(blockObjes.size()) ||
      p.x >= static_cast<int32_t>(blockObjes[p.y].size()))
    return nullptr;
  return blockObjes[p.y][p.x];
}

bool MyGameManager::IsAnyAnimating() const {
  return std::any_of(blockObjeList.begin(), blockObjeList.end(),
                     [](const BlockObje* b) { return b->IsAnime(); });
}

void MyGameManager::CallSe(int num) {
  if (SoundManager::instance)
    SoundManager::instance->CallSE(num);
}

// The session decides at once what the tap means; the picture follows through animation callbacks.
// These capture the event by value because they run after this method has returned.
void MyGameManager::BlockObjeUp(BlockObje* t) {
  // A tile still moving takes no tap: its picture would not follow.
  if (!t || !session_ || t->IsAnime() || (nowOrigin && nowOrigin->IsAnime()))
    return;
  const play::TapEvent ev = session_->Tap(t->posi());
  if (ev.kind == play::TapEvent::Kind::Refused)
    return;
  CallSe(0);
  // The previously selected tile is looked up from the event, since nowOrigin no longer points to
  // it after SyncSelection.
  BlockObje* lowered = ev.lowered ? ViewAt(*ev.lowered) : nullptr;
  // Must come before the animations: an animation may end at once, and AfterSelect then reads
  // nowOrigin.
  SyncSelection();
  switch (ev.kind) {
    case play::TapEvent::Kind::Refused:
      return;
    case play::TapEvent::Kind::Deselected:
      t->SelectEffect(false, [this] { AfterSelect(); });
      return;
    case play::TapEvent::Kind::Erased:
      // The second tile is raised first; only then are the path drawn and both tiles erased.
      // AfterSelect waits for the end of the erase.
      t->SelectEffect(true, [this, lowered, t, ev] {
        DrawHintLines(ev.attempt);
        Erase(lowered, t, ev.path, ev.cleared, [this](bool) { AfterSelect(); });
      });
      return;
    case play::TapEvent::Kind::Selected:
      // The pair had no path, so the tapped tile becomes the new selection. It rises, then the
      // lines of the attempt appear, the old tile drops and the refusal plays on the raised tile.
      if (ev.why == play::Refusal::NoPath) {
        t->SelectEffect(true, [this, lowered, t, ev] {
          DrawHintLines(ev.attempt);
          if (lowered)
            lowered->SelectEffect(false, nullptr);
          t->Anime(BlockObje::kRefuseState, nullptr);
          CallSe(kRefuseSound);
          AfterSelect();
        });
        return;
      }
      if (lowered)
        lowered->SelectEffect(false, nullptr);
      t->SelectEffect(true, [this] { AfterSelect(); });
      return;
  }
}

void MyGameManager::SyncSelection() {
  const std::optional<Posi> selected = session_ ? session_->Selected() : std::nullopt;
  nowOrigin = selected ? ViewAt(*selected) : nullptr;
}

// Redraws what depends on the selection. With nothing selected the array holds a single null, and
// the old equal-kind marks go without new ones being set.
void MyGameManager::AfterSelect() {
  ResetEqualBlock();
  BlockObje* selected[] = {nowOrigin};
  SetDifference(selected);
  if (nowOrigin && session_) {
    for (Posi p : session_->EqualCells()) {
      if (BlockObje* b = ViewAt(p)) {
        b->SetEqualObje();
        equalBlock.push_back(b);
      }
    }
  }
}

// Both tiles vanish at the same time. The origin's callback only empties its own view; the
// target's callback carries all the follow-up work, so that work runs once per erase. A null tile
// starts nothing and reports finish(false).
void MyGameManager::Erase(BlockObje* origin, BlockObje* target, const EraseSearchResult& path,
                          std::optional<play::Cleared> cleared, std::function<void(bool)> finish) {
  if (!origin || !target) {
    if (finish)
      finish(false);
    return;
  }
  for (int i = 0; i < path.root.size(); ++i)
    engine::Log::Debugf("root {0} : {1}", i, path.root[i].ToString());
  InitLineObje(path, kEraseLine, true);
  origin->Anime("Erase", [origin] { origin->SetInfo(GameUtil::Empty); });
  target->Anime("Erase", [this, target, cleared, finish] {
    target->SetInfo(GameUtil::Empty);
    SetAnswer();
    if (cleared)
      Clear(*cleared);
    HintUpdate();
    StuckNoteUpdate();
    if (finish)
      finish(true);
  });
  CallSe(2);
}

void MyGameManager::StuckNoteUpdate() {
  if (!stuckNote)
    return;
  stuckNote->SetActive(session_ && session_->Stuck());
}

void MyGameManager::Reverse() {
  // The views of the last erase must have caught up before it can be taken back, and a selected
  // tile still moving would drop what its move ends with.
  if (!session_ || (nowOrigin && nowOrigin->IsAnime()))
    return;
  // Checked before Undo, as the session cannot be put back afterwards. An origin still active has
  // not finished its "Erase", and a target still moving has not run the callback with the
  // follow-up work.
  if (const EraseLog* last = gameUtil->LogLast()) {
    BlockObje* origin = ViewAt(last->eraseSearchResult().origin);
    BlockObje* target = ViewAt(last->eraseSearchResult().target);
    if (!origin || !target || target->IsAnime() || origin->node()->ActiveSelf())
      return;
  }
  const play::UndoEvent ev = session_->Undo();
  if (ev.why != play::Refusal::None)
    return;
  BlockObje* origin = ViewAt(ev.path.origin);
  BlockObje* target = ViewAt(ev.path.target);
  if (ev.lowered)
    if (BlockObje* b = ViewAt(*ev.lowered))
      b->SelectEffect(false, nullptr);
  SyncSelection();
  ResetEqualBlock();
  // An undone erase is a pair that can go again.
  if (stuckNote)
    stuckNote->SetActive(false);
  HintReset();
  SetAnswer();
  InitLineObje(ev.path, kEraseLine, true);
  const int32_t k = ev.kind;
  // The kind is set before "Reverse" starts, because a hidden tile plays nothing and would report
  // its end at once.
  origin->SetInfo(k);
  origin->Anime("Reverse", [origin] { origin->SelectEffect(false, nullptr); });
  target->SetInfo(k);
  // Only the target's chain of restore and lower ends in HintUpdate, so the hints are refreshed
  // once, when that tile is down.
  target->Anime("Reverse",
                [this, target] { target->SelectEffect(false, [this] { HintUpdate(); }); });
  CallSe(2);
}

void MyGameManager::EmptyPointTap() {
  if (IsAnyAnimating() || !nowOrigin || !session_)
    return;
  // Kept aside because SyncSelection clears nowOrigin, and this tile still has to be lowered.
  BlockObje* a = nowOrigin;
  session_->Deselect();
  SyncSelection();
  a->SelectEffect(false, [this] {
    BlockObje* none[] = {nullptr};
    SetDifference(none);
  });
}

void MyGameManager::StageReset() {
  if (!MainManager::instance || !session_)
    return;
  const play::StageToLoad again = session_->Restart();
  MainManager::instance->GameStart(again.stage, again.answerMode);
}

void MyGameManager::StageSelect() {
  if (MainManager::instance)
    MainManager::instance->SceneChenge("StageSelect");
}

bool MyGameManager::SceneChanging() const {
  return MainManager::instance && MainManager::instance->fade &&
         MainManager::instance->fade->IsShowing();
}

// Each press undoes one layer: the advert first, then a running search, then the topmost open
// panel, and only with none of these does it leave the screen.
void MyGameManager::OnBack() {
  // The advert covers everything else on screen, so it is what the key closes.
  if (MainManager::instance && MainManager::instance->addMobBanner &&
      MainManager::instance->addMobBanner->CloseInterstitial())
    return;
  if (searching_) {
    CancelSearch();
    return;
  }
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    if (*it && (*it)->ActiveSelf()) {
      (*it)->SetActive(false);
      return;
    }
  }
  StageSelect();
}

// Expands the path's corner points into every cell between them, then places one piece per cell.
// From (1,1) over (0,1) and (0,3) to (1,3), in row and column, the cells are (1,1), (0,1), (0,2),
// (0,3) and (1,3): five pieces.
std::vector<LineObje*> MyGameManager::InitLineObje(const EraseSearchResult& searchResult,
                                                   engine::Color color, bool hideStart) {
  std::vector<Posi> points{searchResult.origin};
  for (const Posi& p : searchResult.root)
    points.push_back(p);
  points.push_back(searchResult.target);

  std::vector<Posi> cells{searchResult.origin};
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Posi p = points[i], q = points[i + 1];
    // Clamping turns the distance into a single step: from (0,1) to (0,3) it is (0,1). Equal
    // neighbouring points give a zero step and are skipped, so no cell is listed twice.
    const Posi d(std::clamp(q.y - p.y, -1, 1), std::clamp(q.x - p.x, -1, 1));
    if (d == Posi())
      continue;
    // Consecutive points share a row or a column; a bad path must not run off the board.
    if (d.y != 0 && d.x != 0)
      break;
    for (Posi c = p; c != q;) {
      c = c.Add(d);
      // Nothing has been drawn yet, so leaving here shows no part of the path.
      if (!ViewAt(c))
        return {};
      cells.push_back(c);
    }
  }

  std::vector<LineObje*> pieces;
  for (size_t k = 0; k < cells.size(); ++k) {
    // Each piece gets the steps to the cells before and after it; the first and last cell get an
    // empty step on their open side and so show one arm.
    const Posi one = k == 0 ? Posi() : cells[k - 1].Subling(cells[k]);
    const Posi twe = k + 1 == cells.size() ? Posi() : cells[k + 1].Subling(cells[k]);
    LineObje* piece = CreateLineObje(cells[k], one, twe, color);
    if (!piece)
      continue;
    // A piece may go back to the pool at once here, so with hideStart the returned pieces must not
    // be taken as still in use.
    if (hideStart)
      piece->HideStart();
    pieces.push_back(piece);
  }
  return pieces;
}

LineObje* MyGameManager::CreateLineObje(Posi position, Posi one, Posi twe, engine::Color color) {
  BlockObje* at = ViewAt(position);
  LineObje* piece = GetNonActiveLineObje();
  if (!piece || !at)
    return nullptr;
  engine::Node* n = piece->node();
  n->SetParent(content);
  n->localScale = {1, 1};
  // The screen's layout leaves room for this raise (kLineRaise) at the frame's edge.
  n->localPosition = at->node()->localPosition + engine::Vec2{0, 10};
  // A reused piece may stand before tiles among the children of content, so it is moved to the
  // end.
  n->SetAsLastSibling();
  // Being active is what marks a piece as taken; without it the next call would hand out the same
  // piece again.
  n->SetActive(true);
  piece->SetUp(one, twe, color);
  return piece;
}

// The pool grows only when every piece is in use and never shrinks. Null means the template made
// nothing.
LineObje* MyGameManager::GetNonActiveLineObje() {
  for (LineObje* piece : lineObjesList)
    if (!piece->node()->ActiveSelf())
      return piece;
  LineObje* made = engine::Instantiate(lineObjeTemplate, content);
  if (made)
    lineObjesList.push_back(made);
  return made;
}

// Ancestors carry their own active state and the node itself does not, as in
// "Screen(active)/Panel(nonActive)/Tile".
std::string MyGameManager::GetHierarchyPath(const engine::Node* self) {
  if (!self)
    return "";
  std::string path = self->Name();
  // The scene's own root is no object of the scene and has no name.
  for (const engine::Node* n = self->Parent(); n && n->Parent(); n = n->Parent())
    path = n->Name() + (n->ActiveSelf() ? "(active)" : "(nonActive)") + "/" + path;
  return path;
}

}  // namespace pairpath
