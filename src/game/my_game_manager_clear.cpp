// The clear flow with its reward, and the screen's navigation.
#include <memory>
#include <string>
#include <vector>

#include "app/build_settings.h"
#include "app/main_manager.h"
#include "app/save_data.h"
#include "engine/device.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "game/my_game_manager.h"
#include "services/add_mob_banner.h"
#include "services/ncmb_manager.h"
#include "stages/game_mode.h"
#include "stages/stage_data.h"

namespace pairpath {

namespace {
// How long the banner waits for the device to keep the clear; a storage that does not answer
// must not hold the game.
constexpr double kKeepWaitSeconds = 3;
// The banner and the reward are the player's moment: the advert waits this long, or until the
// player's first press after the banner.
constexpr double kAdvertDelay = 1.5;
}  // namespace

void MyGameManager::Clear(const play::Cleared& cleared) {
  isClear = true;
  const int32_t s = cleared.stage;
  if (cleared.unlockNext)
    SaveData::SetStageState(s + 1, StageState::Select);
  if (cleared.firstSolve) {
    {
      // The solve and its reward reach the disk together or not at all.
      engine::Settings::Batch batch(SaveData::Store());
      SaveData::SetStageState(s, StageState::PerfectClear);
      SaveData::SetHaveTicket(SaveData::HaveTicket() + cleared.reward);
    }
    services::NCMBManager::SendLog(cleared.record, true, true);
    if (clearGetTicketRoot)
      clearGetTicketRoot->SetActive(true);
    if (clearGetTicketNum)
      clearGetTicketNum->text = "+" + std::to_string(cleared.reward);
  }
  world().GetDevice().KeepStoredData();
  // Nothing is left to give up once the stage is solved.
  if (giveUpButton)
    giveUpButton->SetActive(false);
  if (giveUpDialog)
    giveUpDialog->SetActive(false);
  RefreshControls();
  StartSequence(ClearEffect());
}

namespace {
// Starts "Erase" on every fixed block, rows from 0 and columns from the right; each hides itself
// at its end. The flag is shared by all of them and cleared by the first to finish; null when
// there are none.
std::shared_ptr<bool> EraseBlocks(const std::vector<std::vector<BlockObje*>>& blockObjes) {
  std::vector<BlockObje*> blocks;
  for (const auto& row : blockObjes)
    for (auto it = row.rbegin(); it != row.rend(); ++it)
      if (*it && (*it)->type() == GameUtil::Block)
        blocks.push_back(*it);
  if (blocks.empty())
    return nullptr;
  auto waiting = std::make_shared<bool>(true);
  for (BlockObje* b : blocks) {
    b->Anime("Erase", [b, waiting] {
      b->SetInfo(GameUtil::Empty);
      *waiting = false;
    });
  }
  return waiting;
}
}  // namespace

engine::Sequence MyGameManager::ClearEffect() {
  const std::shared_ptr<bool> waiting = EraseBlocks(blockObjes);
  if (waiting) {
    // A named awaiter: this compiler destroys temporaries of a co_await expression twice, which
    // a captured shared pointer would not survive.
    auto firstBlockDone = engine::WaitWhile([flag = waiting.get()] { return *flag; });
    co_await firstBlockDone;
  }
  co_await engine::NextFrame();
  // The banner shows once the clear is kept for good: a page closed from then on still has it.
  if (!world().GetDevice().StoredChangesKept()) {
    const double asked = world().GetTime().time;
    auto kept = engine::WaitWhile([this, asked] {
      return !world().GetDevice().StoredChangesKept() &&
             world().GetTime().time - asked < kKeepWaitSeconds;
    });
    co_await kept;
  }
  CallSe(1);
  if (clearObje)
    clearObje->SetActive(true);
  if (SaveData::IsFirstClear()) {
    SaveData::SetIsFirstClear(false);
    if (reviewDialog)
      reviewDialog->SetActive(true);
  } else if (MainManager::instance && MainManager::instance->addMobBanner) {
    const double shownAt = world().GetTime().time;
    const int pressesBefore = presses_;
    auto bannerAlone = engine::WaitWhile([this, shownAt, pressesBefore] {
      return presses_ == pressesBefore && world().GetTime().time - shownAt < kAdvertDelay;
    });
    co_await bannerAlone;
    if (MainManager::instance && MainManager::instance->addMobBanner)
      MainManager::instance->addMobBanner->interstitialShow();
  }
}

std::string MyGameManager::ClearRecord(bool useHint, int32_t stage) {
  return play::PlaySession::ClearRecord(CurrentSelection().gameMode, useHint, stage);
}

void MyGameManager::GoNextStage() {
  if (!session_ || SceneChanging() || !MainManager::instance)
    return;
  const std::vector<std::string>* table = StageData::Data();
  if (!table)
    return;
  const int32_t n = session_->Stage() + 1;
  const int32_t size = static_cast<int32_t>(table->size());
  const bool nextUnsolved = n < size && SaveData::GetStageState(n) == StageState::Select;
  const std::optional<play::StageToLoad> next = session_->Next(size, nextUnsolved);
  if (next)
    MainManager::instance->GameStart(next->stage, next->answerMode);
}

void MyGameManager::Review() {
  const std::string url = BuildSettings::StorePageUrl();
  if (url.empty())
    return;
  world().GetDevice().OpenURL(url);
}

}  // namespace pairpath
