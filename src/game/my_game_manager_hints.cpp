// Hint mode, the difference display, the stored answer and the solvability search.
#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "app/localize_text.h"
#include "app/main_manager.h"
#include "app/save_data.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "game/my_game_manager.h"
#include "services/ncmb_manager.h"
#include "solver/create_stage_util.h"
#include "stages/game_mode.h"
#include "stages/stage_data.h"

namespace pairpath {

// The session decides whether the toggle is allowed; a refusal leaves everything on screen as it
// was. The two flags are copied from the session before HintUpdate runs, because HintUpdate reads
// hintMode and not the session's own value.
void MyGameManager::Hint() {
  if (IsAnyAnimating() || !session_ || session_->ToggleHint() != play::Refusal::None)
    return;
  hintMode = session_->HintMode();
  useHint = session_->UseHint();
  HintUpdate();
  StuckNoteUpdate();
}

// Rebuilds the hint display from nothing on each call, so it can run after any change of the board
// or of the mode. Old marks come off first; only then does hintMode decide whether new ones go on.
// With the mode off, the difference lines are removed as well.
void MyGameManager::HintUpdate() {
  HintLayoutUpdate();
  ResetEqualBlock();
  if (!hintBlock.empty())
    HintReset();
  if (!hintMode) {
    RefreshDifferenceLineObje();
    return;
  }
  if (!session_ || session_->IsClear())
    return;
  const std::vector<EraseSearchResult> pairs = session_->HintPairs();
  if (pairs.empty()) {
    if (noEraseDialog)
      noEraseDialog->SetActive(true);
  } else {
    // An undo that opens the board again takes the panel away: it never needs its own close.
    if (noEraseDialog)
      noEraseDialog->SetActive(false);
    // A block that belongs to several pairs enters hintBlock once per pair: the pairs A-B and A-C
    // add A twice. HintReset then switches A off twice, so the list must not be used to count
    // blocks.
    for (const EraseSearchResult& r : pairs) {
      for (Posi p : {r.origin, r.target}) {
        if (BlockObje* b = ViewAt(p)) {
          b->HintEffect(true);
          hintBlock.push_back(b);
        }
      }
    }
  }
  // nowOrigin may be null when no block is selected. SetDifference skips null entries, so the
  // session is then asked for lines with an empty cell list.
  BlockObje* selected[] = {nowOrigin};
  SetDifference(selected);
}

void MyGameManager::HintReset() {
  for (BlockObje* b : hintBlock)
    b->HintEffect(false);
  hintBlock.clear();
}

void MyGameManager::HintLayoutUpdate() {
  if (!hintText)
    return;
  hintText->text = hintMode ? "ON" : "OFF";
  hintText->color = hintMode ? kHintOn : engine::Color::White();
}

void MyGameManager::ResetEqualBlock() {
  for (BlockObje* b : equalBlock)
    b->ResetEqualObje();
  equalBlock.clear();
}

// Translates block views into board cells, asks the session which lines belong to them and has
// them drawn. The old lines go first, even without a session, so no stale line outlives its
// selection.
void MyGameManager::SetDifference(std::span<BlockObje* const> objes) {
  RefreshDifferenceLineObje();
  if (!session_)
    return;
  std::vector<Posi> cells;
  for (BlockObje* b : objes)
    if (b)
      cells.push_back(b->posi());
  DrawHintLines(session_->HintLinesFor(cells));
}

// Draws both groups of pairs in their own colours. The pieces of both end up in
// differenceLineObje, so a single RefreshDifferenceLineObje takes them all away again.
void MyGameManager::DrawHintLines(const play::HintLines& lines) {
  RefreshDifferenceLineObje();
  const auto draw = [this](const EraseSearchResult& pair, engine::Color color) {
    for (LineObje* piece : InitLineObje(pair, color, false))
      differenceLineObje.push_back(piece);
  };
  for (const EraseSearchResult& pair : lines.opened)
    draw(pair, kDifferenceLine);
  for (const EraseSearchResult& pair : lines.partners)
    draw(pair, kPartnerLine);
}

void MyGameManager::RefreshDifferenceLineObje() {
  for (LineObje* piece : differenceLineObje)
    piece->HideStart();
  differenceLineObje.clear();
}

// The argument is not used: number and due state of each mark come from the session. Outside
// answer mode nothing is touched.
void MyGameManager::SetAnswer(int) {
  if (!AnswerMode() || !session_)
    return;
  // Marks are set only for an answer that matches the present board; otherwise the numbers would
  // land on the wrong cells.
  if (!session_->AnswerFits()) {
    engine::Log::Debugf("answer of stage {} does not fit the board; no marks", session_->Stage());
    return;
  }
  for (const play::AnswerMark& mark : session_->AnswerMarks())
    if (BlockObje* b = ViewAt(mark.cell))
      b->SetAnswer(mark.number, mark.due);
}

// Runs as a sequence: request the answers, wait while they load, then either show the failure or
// hand the stored answer to the session and mark the board.
engine::Sequence MyGameManager::SetAnswerWhenLoaded() {
  using State = MainManager::AnswersState;
  // The mode is read once and captured by value, so the request, the wait and the error text
  // concern the same mode even if the selection changes meanwhile.
  const GameMode mode = CurrentSelection().gameMode;
  // Without a MainManager the state counts as Ready, so neither the wait nor the failure branch is
  // entered. That is why the failure branch can use the instance without testing it.
  const auto state = [mode] {
    return MainManager::instance ? MainManager::instance->GetAnswersState(mode) : State::Ready;
  };
  if (MainManager::instance)
    MainManager::instance->RequestAnswers(mode);
  // A fetch ends by itself (it gives up after a while), so this wait does too.
  if (state() == State::Loading)
    co_await engine::WaitWhile([state] { return state() == State::Loading; });
  if (state() == State::Failed) {
    if (searchResultText)
      searchResultText->text = AnswersFailedText(MainManager::instance->AnswersError(mode));
    if (searchResultDialog)
      searchResultDialog->SetActive(true);
    co_return;
  }
  // The session was started without the answer when it was still on its way.
  const AnswerTable* table = StageData::AnswerData();
  // Both bounds are checked before indexing. A negative stage, or stage 50 in a table of 50,
  // leaves the session's answer as it was.
  if (session_ && table && session_->Stage() >= 0 &&
      static_cast<size_t>(session_->Stage()) < table->size())
    session_->SetStoredAnswer((*table)[session_->Stage()]);
  SetAnswer();
}

std::string MyGameManager::AnswersFailedText(const std::string& reason) {
  if (LocalizeText::IsJap())
    return fmt::format(
        "こたえを読み込めませんでした（{0}）。\n接続を確かめて、もう一度ステージを開いてください。",
        reason);
  return fmt::format(
      "The answers could not be loaded ({0}).\nCheck the connection and open the stage again.",
      reason);
}

void MyGameManager::AnswerBottonUpdate() {
  if (!answerButtonText)
    return;
  const bool jap = LocalizeText::IsJap();
  // The label names what the next press will do: while the answer is shown it offers to hide it.
  answerButtonText->text = answerView ? (jap ? "かくす" : "Hide") : (jap ? "こたえ" : "Answer");
}

// answerView is refreshed from the session before the label is updated, since AnswerBottonUpdate
// reads that field. SetAnswer then applies the marks again in their new state.
void MyGameManager::ChengeAnswerView() {
  if (!session_ || session_->ToggleAnswerView() != play::Refusal::None)
    return;
  answerView = session_->AnswerView();
  AnswerBottonUpdate();
  SetAnswer(0);
}

// Only opens the question; nothing is saved until GiveUp runs.
void MyGameManager::AskGiveUp() {
  if (!session_ || session_->AnswerMode() || session_->IsClear() || SceneChanging())
    return;
  if (giveUpDialog)
    giveUpDialog->SetActive(true);
}

void MyGameManager::GiveUp() {
  // A second press during the fade would write twice.
  if (!session_ || SceneChanging() || !MainManager::instance)
    return;
  const play::GaveUp gaveUp = session_->GiveUp();
  if (gaveUp.why != play::Refusal::None)
    return;
  if (giveUpDialog)
    giveUpDialog->SetActive(false);
  {
    // A given-up stage and its opened successor reach the disk together or not at all.
    engine::Settings::Batch batch(SaveData::Store());
    // With stage 7 given up and unlockNext set, stage 7 becomes AnswerClear and stage 8 becomes
    // Select. The enclosing block ends the batch before the log is sent and the stage is started.
    SaveData::SetStageState(gaveUp.stage, StageState::AnswerClear);
    if (gaveUp.unlockNext)
      SaveData::SetStageState(gaveUp.stage + 1, StageState::Select);
  }
  services::NCMBManager::SendLog(gaveUp.record, true, true);
  MainManager::instance->GameStart(gaveUp.stage, true);
}

std::string MyGameManager::GiveUpRecord(bool useHint, int32_t stage) {
  return play::PlaySession::GiveUpRecord(CurrentSelection().gameMode, useHint, stage);
}

// The verdict depends on c alone: c = 3 with d = 40 reads as clearable, c = 0 with d = 12 as
// stuck. After a failure the counts are ignored.
std::string MyGameManager::SearchText(bool succeeded, int64_t c, int64_t d) {
  const bool jap = LocalizeText::IsJap();
  if (!succeeded)
    return std::string(jap ? "失敗しました" : "Error") + "\n";
  std::string text;
  if (jap) {
    text += c > 0 ? "<color=#ffff00ff>この盤面はクリアできます</color>\n"
                  : "<color=#ff0000ff>この盤面は詰んでいます</color>\n";
    text += "\n";
    text += fmt::format("クリアできる消し方 <b>{0}</b>通り\n", c);
    text += fmt::format("詰みになる消し方 <b>{0}</b>通り\n", d);
  } else {
    text += c > 0 ? "Stages that can be cleared\n" : "Stages that cannot be cleared\n";
    text += "\n";
    text += fmt::format("can be cleared count {0}\n", c);
    text += fmt::format("cannot be cleared count {0}\n", d);
  }
  return text;
}

void MyGameManager::Search() {
  if (!session_ || session_->SearchRefusal() != play::Refusal::None || searching_)
    return;
  // Set before the sequence starts, so a second press during the wait is turned away by the check
  // above.
  searching_ = true;
  if (searchLoading)
    searchLoading->SetActive(true);
  search_ = StartSequence(SearchSequence(session_->SearchPosition()));
}

// The search itself does not yield, so a cancel can only take hold during the short wait before
// it. The searching_ test keeps a handle from an earlier, finished search from being stopped.
void MyGameManager::CancelSearch() {
  if (!searching_)
    return;
  StopSequence(search_);
  searching_ = false;
  if (searchLoading)
    searchLoading->SetActive(false);
}

double MyGameManager::lastSearchMs = 0;

// Runs the search on the calling thread and records its duration in lastSearchMs, for failed
// searches too.
MyGameManager::SearchOutcome MyGameManager::RunSearch(const std::string& position) {
  const auto start = std::chrono::steady_clock::now();
  SearchOutcome out = play::PlaySession::Search(position);
  if (!out.error.empty())
    engine::Log::Debugf("search failed: {}", out.error);
  lastSearchMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return out;
}

// The position is taken by value so that the sequence owns its text across the wait, whatever
// happens to the caller's string.
engine::Sequence MyGameManager::SearchSequence(std::string position) {
  // Long enough for the busy indicator to be drawn before this frame blocks.
  co_await engine::Wait(0.2f);
  const SearchOutcome found = RunSearch(position);
  if (searchLoading)
    searchLoading->SetActive(false);
  if (searchResultText)
    searchResultText->text = SearchText(found.succeeded, found.clearCount, found.nonClearCount);
  if (searchResultDialog)
    searchResultDialog->SetActive(true);
  searching_ = false;
}

void MyGameManager::DebugClear() {
  if (!gameUtil)
    return;
  // The search works on a board rebuilt from its text form, so the moves it tries cannot disturb
  // the one in play.
  GameUtil copy(gameUtil->ToString());
  std::vector<EraseSearchResult> nowRoot;
  HashDictionary hashDictionary;
  ClearSearchResultRoot root;
  CreateStageUtil::ClearSearch(copy, nowRoot, hashDictionary, root);
  std::string text;
  if (!root.clearRoot.empty()) {
    // Only the first clearing route is written, one pair per line; without a route the logged text
    // is empty.
    for (const EraseSearchResult& r : root.clearRoot[0])
      text += r.origin.ToString() + " : " + r.target.ToString() + "\n";
  }
  engine::Log::Debug(text);
}

}  // namespace pairpath
