/*
 * Runs the shop where tickets buy backgrounds: it lists the background table, sells and selects
 * entries, and shows a preview and a purchase panel. Start pays out tickets for earlier clears
 * once, then UpdateLayout fills the list from the saved data. Buy and Select write that data first
 * and call UpdateLayout again, so the screen follows the store. Leaving refuses purchases,
 * selections and previews once a scene change is under way, and a visit that changed something
 * sends one record on the way to the mode select.
 */
#include "app/shop_manager.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "app/main_manager.h"
#include "app/save_data.h"
#include "app/sound_manager.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "services/ncmb_manager.h"
#include "stages/stage_data.h"

namespace pairpath {

namespace {
void CallSE(int index) {
  if (SoundManager::instance)
    SoundManager::instance->CallSE(index);
}
}  // namespace

const BackGroundData* ShopManager::Table() const {
  return MainManager::instance ? MainManager::instance->backGroundData : nullptr;
}

// The member covers a scene change that runs without a fade; the fade covers a change begun
// elsewhere.
bool ShopManager::Leaving() const {
  if (leaving_)
    return true;
  const MainManager* main = MainManager::instance;
  return main && main->fade && main->fade->IsShowing();
}

void ShopManager::Awake() {
  backKey_.Listen(world().GetInput(), [this] { OnBack(); });
}

void ShopManager::OnBack() {
  if (Leaving())
    return;
  // The purchase panel draws above the preview.
  for (engine::Node* panel : {buyEndObject, previewObject}) {
    // One press closes one panel: with both open, the first press closes the purchase and the
    // second the preview.
    if (panel && panel->ActiveSelf()) {
      CallSE(0);
      panel == buyEndObject ? ClosePurchase() : ClosePreview();
      return;
    }
  }
  StageTypeSelect();
}

void ShopManager::Start() {
  changed = false;
  // The grant comes before the layout so that the first balance shown already includes it.
  if (SaveData::IsFirstTicket())
    FirstTicket();
  UpdateLayout();
  // Pictures are held at the size they show: a new window size draws them again, a frame later,
  // once the viewport has followed.
  resizeListener_ =
      world().GetDevice().screenSizeChanged.Connect([this](int, int) { resized_ = true; });
}

void ShopManager::Update(float) {
  // The flag is cleared as it is read, so several size changes before one frame cost a single
  // redraw.
  if (!std::exchange(resized_, false))
    return;
  UpdateLayout();
  const BackGroundData* table = Table();
  if (!table)
    return;
  if (const auto* d = previewed_ ? table->GetData(*previewed_) : nullptr; d && previewImage)
    previewImage->picture = d->SpriteFor(*previewImage);
  if (const auto* d = bought_ ? table->GetData(*bought_) : nullptr; d && buyEndImage)
    buyEndImage->picture = d->SpriteFor(*buyEndImage);
}

void ShopManager::OnDestroy() {
  backKey_.Stop();
  world().GetDevice().screenSizeChanged.Disconnect(resizeListener_);
}

void ShopManager::FirstTicket() {
  Selection& selection = CurrentSelection();
  int32_t sum = 0;
  for (int32_t i = 0; i < kGameModeCount; ++i) {
    // Stage keys follow the selected mode, so the mode must change before GetProgress counts it.
    // Counts of 3, 0 and 2 give 5 times GetStageClearTicket.
    selection.gameMode = static_cast<GameMode>(i);
    sum += GetProgress() * GetStageClearTicket;
  }
  // The flag and the balance land together: a stop between them would grant the tickets again
  // on the next visit, or never.
  engine::Settings::Batch batch(SaveData::Store());
  SaveData::SetIsFirstTicket(false);
  SaveData::SetHaveTicket(sum);
}

// Counts PerfectClear stages up to the first one not cleared. AnswerClear earns nothing but does
// not end the count: PerfectClear, AnswerClear, PerfectClear, Select gives 2.
int32_t ShopManager::GetProgress() const {
  const auto* table = StageData::Data();
  const int32_t length = table ? static_cast<int32_t>(table->size()) : 0;
  int32_t count = 0;
  for (int32_t i = 0; i < length; ++i) {
    const StageState state = SaveData::GetStageState(i);
    if (state == StageState::AnswerClear)
      continue;
    if (state != StageState::PerfectClear)
      break;
    ++count;
  }
  return count;
}

void ShopManager::UpdateLayout() {
  if (!objectPool && nodeTemplate && content)
    objectPool.emplace(nodeTemplate, content);
  const BackGroundData* table = Table();
  if (objectPool) {
    objectPool->Clear();
    // A stored selection the table lacks shows entry 0, as the backgrounds do.
    const BackGroundData::Data* shown = table ? table->GetSelectData() : nullptr;
    const int32_t selected = shown ? shown->id : SaveData::SelectHaveBackGround();
    if (table) {
      for (size_t i = 0; i < table->DataList.size(); ++i) {
        BackGroundNode* entry = objectPool->GetObject();
        if (!entry)
          break;
        const auto position = static_cast<int32_t>(i);
        // Ownership and selection are matched by position here but stored by id in Buy and Select,
        // so an entry's id must equal its index in DataList.
        entry->SetInfo(this, table->DataList[i], SaveData::GetHaveBackGround(position),
                       selected == position);
      }
    }
  }
  if (haveTicketText)
    haveTicketText->text = std::to_string(SaveData::HaveTicket());
  if (backGroundManager)
    backGroundManager->UpdateLayout();
}

std::vector<BackGroundNode*> ShopManager::Entries() const {
  return objectPool ? objectPool->ActiveObjeList() : std::vector<BackGroundNode*>{};
}

void ShopManager::Buy(const BackGroundData::Data& data) {
  if (Leaving() || SaveData::GetHaveBackGround(data.id))
    return;
  const int32_t balance = SaveData::HaveTicket();
  // A price equal to the balance is accepted: 30 tickets at a price of 30 leave 0.
  if (balance < data.needTicket)
    return;
  {
    // Owned without paying, or paid without owning, if the two were written apart.
    engine::Settings::Batch batch(SaveData::Store());
    SaveData::SetHaveBackGround(data.id, true);
    SaveData::SetHaveTicket(balance - data.needTicket);
  }
  UpdateLayout();
  CallSE(1);
  bought_ = data.id;
  if (buyEndImage)
    buyEndImage->picture = data.SpriteFor(*buyEndImage);
  if (buyEndName)
    buyEndName->text = data.GetName();
  if (buyEndObject)
    buyEndObject->SetActive(true);
  changed = true;
}

void ShopManager::Select(const BackGroundData::Data& data) {
  if (Leaving())
    return;
  CallSE(0);
  // The comparison uses the stored id, not the entry shown as selected: when the table lacks the
  // stored id, picking the owned entry shown in its place still writes it.
  if (!SaveData::GetHaveBackGround(data.id) || SaveData::SelectHaveBackGround() == data.id)
    return;
  SaveData::SetSelectHaveBackGround(data.id);
  UpdateLayout();
  changed = true;
}

void ShopManager::Preview(const BackGroundData::Data& data) {
  if (Leaving())
    return;
  CallSE(0);
  if (previewObject)
    previewObject->SetActive(true);
  previewed_ = data.id;
  if (previewImage)
    previewImage->picture = data.SpriteFor(*previewImage);
}

void ShopManager::ClosePreview() {
  // With the id gone, a later window resize no longer draws a picture for the closed panel.
  previewed_.reset();
  if (previewImage)
    previewImage->picture = nullptr;
  if (previewObject)
    previewObject->SetActive(false);
}

void ShopManager::ClosePurchase() {
  bought_.reset();
  if (buyEndImage)
    buyEndImage->picture = nullptr;
  if (buyEndObject)
    buyEndObject->SetActive(false);
}

void ShopManager::StageTypeSelect() {
  // A second press while the screen fades out would send the record twice.
  if (Leaving() || !MainManager::instance)
    return;
  if (changed)
    SendLog();
  CallSE(0);
  MainManager::instance->SceneChenge("StageTypeSelect");
  leaving_ = true;
}

void ShopManager::SendLog() {
  // A balance of 20 with background 3 selected and 0 and 3 owned gives "T20S3H0,3,", with a comma
  // after each owned index.
  std::string record =
      fmt::format("T{0}S{1}H", SaveData::HaveTicket(), SaveData::SelectHaveBackGround());
  if (const BackGroundData* table = Table())
    for (size_t i = 0; i < table->DataList.size(); ++i)
      if (SaveData::GetHaveBackGround(static_cast<int32_t>(i)))
        record += fmt::format("{0},", i);
  services::NCMBManager::SendLog(std::move(record), false, false);
}

}  // namespace pairpath
