// Hint mode, the difference display, the stored answer and the solvability search.
#include <algorithm>
#include <exception>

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

void MyGameManager::Hint() {
  if (isClear || IsAnyAnimating() || !gameUtil)
    return;
  hintMode = !hintMode;
  HintUpdate();
  StuckNoteUpdate();
  if (hintMode)
    useHint = true;
}

void MyGameManager::HintUpdate() {
  HintLayoutUpdate();
  ResetEqualBlock();
  if (!hintBlock.empty())
    HintReset();
  if (!hintMode) {
    RefreshDifferenceLineObje();
    return;
  }
  if (isClear || !gameUtil)
    return;
  const std::vector<EraseSearchResult> pairs = gameUtil->SearchErasePosiAll();
  if (pairs.empty()) {
    if (noEraseDialog)
      noEraseDialog->SetActive(true);
  } else {
    // An undo that opens the board again takes the panel away: it never needs its own close.
    if (noEraseDialog)
      noEraseDialog->SetActive(false);
    for (const EraseSearchResult& r : pairs) {
      for (Posi p : {r.origin, r.target}) {
        if (BlockObje* b = ViewAt(p)) {
          b->HintEffect(true);
          hintBlock.push_back(b);
        }
      }
    }
  }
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

void MyGameManager::SetDifference(std::span<BlockObje* const> objes) {
  RefreshDifferenceLineObje();
  if (objes.empty() || !hintMode || !gameUtil)
    return;
  std::vector<Posi> cells;
  for (BlockObje* b : objes)
    if (b)
      cells.push_back(b->posi());
  if (cells.empty())
    return;
  const auto draw = [this](const EraseSearchResult& pair, engine::Color color) {
    for (LineObje* piece : InitLineObje(pair, color, false))
      differenceLineObje.push_back(piece);
  };
  for (const EraseSearchResult& pair : gameUtil->DifferenceSearch(cells))
    draw(pair, kDifferenceLine);
  const auto touches = [&cells](Posi p) {
    return std::find(cells.begin(), cells.end(), p) != cells.end();
  };
  for (const EraseSearchResult& pair : gameUtil->SearchErasePosiAll())
    if (touches(pair.origin) || touches(pair.target))
      draw(pair, kPartnerLine);
}

void MyGameManager::RefreshDifferenceLineObje() {
  for (LineObje* piece : differenceLineObje)
    piece->HideStart();
  differenceLineObje.clear();
}

void MyGameManager::SetAnswer(int) {
  if (!AnswerMode || !gameUtil)
    return;
  const AnswerTable* table = StageData::AnswerData();
  const int32_t stage = CurrentSelection().nowSelectStage;
  if (!table || stage < 0 || static_cast<size_t>(stage) >= table->size())
    return;
  const AnswerSequence& steps = (*table)[stage];
  // The debug stage is played under other stages' answers, and a damaged answer text loads as an
  // empty table: mark nothing rather than a cell outside this board.
  for (const EraseSearchResult& step : steps) {
    if (!ViewAt(step.origin) || !ViewAt(step.target)) {
      engine::Log::Debugf("answer of stage {} does not fit the board; no marks", stage);
      return;
    }
  }
  const int32_t t = gameUtil->Turn();
  for (size_t k = 0; k < steps.size(); ++k) {
    const int32_t num = answerView ? static_cast<int32_t>(k) + 1 : -1;
    const bool first = t >= static_cast<int32_t>(k);
    ViewAt(steps[k].origin)->SetAnswer(num, first);
    ViewAt(steps[k].target)->SetAnswer(num, first);
  }
}

void MyGameManager::AnswerBottonUpdate() {
  if (!answerButtonText)
    return;
  const bool jap = LocalizeText::IsJap();
  answerButtonText->text = answerView ? (jap ? "かくす" : "Hide") : (jap ? "こたえ" : "Answer");
}

void MyGameManager::ChengeAnswerView() {
  if (!AnswerMode)
    return;
  answerView = !answerView;
  AnswerBottonUpdate();
  SetAnswer(0);
}

void MyGameManager::AskGiveUp() {
  if (AnswerMode || isClear || SceneChanging())
    return;
  if (giveUpDialog)
    giveUpDialog->SetActive(true);
}

void MyGameManager::GiveUp() {
  // Only an unsolved play in normal mode can be given up; a give-up after a clear or in answer
  // mode would downgrade a perfect clear. A second press during the fade would write twice.
  if (AnswerMode || isClear || SceneChanging() || !MainManager::instance)
    return;
  if (giveUpDialog)
    giveUpDialog->SetActive(false);
  const int32_t s = CurrentSelection().nowSelectStage;
  {
    // A given-up stage and its opened successor reach the disk together or not at all.
    engine::Settings::Batch batch(SaveData::Store());
    SaveData::SetStageState(s, StageState::AnswerClear);
    if (SaveData::GetStageState(s + 1) == StageState::Lock)
      SaveData::SetStageState(s + 1, StageState::Select);
  }
  services::NCMBManager::SendLog(GiveUpRecord(useHint, s), true, true);
  MainManager::instance->GameStart(s, true);
}

std::string MyGameManager::GiveUpRecord(bool useHint, int32_t stage) {
  return MainManager::GetTypeTag() + (useHint ? "HG" : "G") + std::to_string(stage);
}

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
  if (isClear || !AnswerMode || !gameUtil || searching_)
    return;
  searching_ = true;
  if (searchLoading)
    searchLoading->SetActive(true);
  search_ = StartSequence(SearchSequence(gameUtil->ToString()));
}

void MyGameManager::CancelSearch() {
  if (!searching_)
    return;
  StopSequence(search_);
  searching_ = false;
  if (searchLoading)
    searchLoading->SetActive(false);
}

MyGameManager::SearchOutcome MyGameManager::RunSearch(const std::string& position) {
  SearchOutcome out;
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
    engine::Log::Debugf("search failed: {}", e.what());
    out = {};
  }
  return out;
}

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
  GameUtil copy(gameUtil->ToString());
  std::vector<EraseSearchResult> nowRoot;
  HashDictionary hashDictionary;
  ClearSearchResultRoot root;
  CreateStageUtil::ClearSearch(copy, nowRoot, hashDictionary, root);
  std::string text;
  if (!root.clearRoot.empty()) {
    for (const EraseSearchResult& r : root.clearRoot[0])
      text += r.origin.ToString() + " : " + r.target.ToString() + "\n";
  }
  engine::Log::Debug(text);
}

}  // namespace pairpath
