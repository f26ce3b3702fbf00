/*
 * Shows the progress made in each game mode and leads on to the stages, the shop or the title.
 * Start fills the labels once. Each way out plays the button sound and then asks MainManager for
 * the scene, so without a MainManager the screen stays.
 */
#include "app/stage_type_select_manager.h"

#include "app/button_sound.h"
#include "app/main_manager.h"
#include "app/save_data.h"
#include "app/stage_progress.h"
#include "engine/world.h"
#include "stages/stage_data.h"

namespace pairpath {

namespace {
void ChangeScene(const std::string& name) {
  if (MainManager::instance)
    MainManager::instance->SceneChenge(name);
}
}  // namespace

void StageTypeSelectManager::Awake() {
  backKey_.Listen(world().GetInput(), [this] { Title(); });
}

void StageTypeSelectManager::OnDestroy() {
  backKey_.Stop();
}

void StageTypeSelectManager::Start() {
  Selection& selection = CurrentSelection();
  for (int32_t i = 0; i < kGameModeCount; ++i) {
    // Neither the table nor the count takes a mode as an argument, so the shared selection is set
    // to each in turn. It is left on the last one, and Select sets the player's choice before the
    // scene changes.
    selection.gameMode = static_cast<GameMode>(i);
    const auto* table = StageData::Data();
    const int32_t length = table ? static_cast<int32_t>(table->size()) : 0;
    const int32_t count = CountLeadingCleared(length);
    if (static_cast<size_t>(i) < progressText.size() && progressText[i])
      progressText[i]->text = ProgressLabel(count, length);
  }
  if (haveTicketText)
    haveTicketText->text = std::to_string(SaveData::HaveTicket());
}

void StageTypeSelectManager::Select(GameMode type) {
  CurrentSelection().gameMode = type;
  CallButtonSE();
  ChangeScene("StageSelect");
}

void StageTypeSelectManager::Shop() {
  CallButtonSE();
  ChangeScene("Shop");
}

void StageTypeSelectManager::Title() {
  CallButtonSE();
  ChangeScene("Title");
}

}  // namespace pairpath
