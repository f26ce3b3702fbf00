/*
 * Shows one page of the chosen mode's stages as a grid of buttons and starts the stage that is
 * picked. Start works out the opening page from the cleared stages, and both it and TabChenge hand
 * over to Create, which runs PageSequence over several frames. The sequence reads tab as it goes
 * and reuses the buttons held in nodeList, so tab must be set before Create is called.
 */
#include "app/stage_select_manager.h"

#include "app/button_sound.h"
#include "app/localize_text.h"
#include "app/main_manager.h"
#include "app/save_data.h"
#include "app/stage_progress.h"
#include "stages/stage_data.h"

namespace pairpath {

std::string StageSelectManager::Title(GameMode mode, bool jap) {
  switch (mode) {
    case GameMode::normal66:
      return jap ? "6×6の盤面" : "6×6Stage";
    case GameMode::normal88:
      return jap ? "8×8の盤面" : "8×8Stage";
    case GameMode::block77:
      return jap ? "固定牌入り盤面" : "Fixed board Stage";
  }
  return "";
}

int32_t StageSelectManager::Length() const {
  if (stageCount)
    return *stageCount;
  const auto* table = StageData::Data();
  return table ? static_cast<int32_t>(table->size()) : 0;
}

int32_t StageSelectManager::LastPage() const {
  return pairpath::LastPage(Length(), sumLength);
}

void StageSelectManager::Awake() {
  backKey_.Listen(world().GetInput(), [this] { StageTypeSelect(); });
}

void StageSelectManager::OnDestroy() {
  backKey_.Stop();
}

void StageSelectManager::Start() {
  // A game of this mode may open in answer mode next; its answers load meanwhile.
  if (MainManager::instance)
    MainManager::instance->RequestAnswers(CurrentSelection().gameMode);
  const int32_t length = Length();
  tab = OpeningPage(CountLeadingCleared(length), length, sumLength);
  const std::string title = Title(CurrentSelection().gameMode, LocalizeText::IsJap());
  if (titleText && !title.empty())
    titleText->text = title;
  Create();
}

void StageSelectManager::Create() {
  // A page still being laid out is cut short first, or two sequences would move the same buttons
  // and add to nodeList at once.
  StopSequence(pageSequence);
  pageSequence = StartSequence(PageSequence());
}

engine::Sequence StageSelectManager::PageSequence() {
  for (size_t i = 0; i < nodeList.size(); ++i) {
    nodeList[i]->Close();
    co_await engine::NextFrame();
  }

  const int32_t length = Length();
  if (tabText)
    tabText->text = PageLabel(tab, LastPage());

  size_t placed = 0;
  const int32_t start = tab * sumLength;
  for (int32_t i = 0; i < sumLength; ++i) {
    const int32_t index = start + i;
    // The last page may be short: with 50 stages and 20 to a page, page 2 starts at 40 and only i
    // from 0 to 9 give a button.
    if (index >= length)
      continue;
    StageSelectNode* button = nullptr;
    if (static_cast<size_t>(i) < nodeList.size()) {
      button = nodeList[i];
    } else {
      if (!nodeTemplate)
        break;
      button = engine::Instantiate(nodeTemplate, content ? content : node());
      nodeList.push_back(button);
    }
    engine::Node* n = button->node();
    if (content && n->Parent() != content)
      n->SetParent(content);
    n->localScale = {1, 1};
    n->localRotation = 0;
    // Rows fill left to right and go down by negative y: with xLength 5, the button with placed at
    // 7 lands at (2, -1) times interval.
    n->localPosition =
        engine::Vec2(static_cast<float>(placed % xLength), -static_cast<float>(placed / xLength)) *
        interval;
    ++placed;
    button->SetUp(this, index, SaveData::GetStageState(index));
    button->Open();
    co_await engine::Wait(0.05f);
  }

  // Buttons left over from a fuller page are switched off, not destroyed, so a later page can use
  // them again.
  while (placed < nodeList.size()) {
    nodeList[placed]->node()->SetActive(false);
    co_await engine::Wait(0.05f);
    ++placed;
  }
}

void StageSelectManager::Select(int32_t stageNum) {
  const StageState state = SaveData::GetStageState(stageNum);
  if (state == StageState::Lock)
    return;
  CallButtonSE();
  if (MainManager::instance)
    MainManager::instance->GameStart(stageNum, state != StageState::Select);
}

void StageSelectManager::TabChenge(int32_t plus) {
  tab = WrapPage(tab, plus, LastPage());
  CallButtonSE();
  Create();
}

void StageSelectManager::StageTypeSelect() {
  CallButtonSE();
  if (MainManager::instance)
    MainManager::instance->SceneChenge("StageTypeSelect");
}

}  // namespace pairpath
