#include "app/title_manager.h"

#include "app/build_settings.h"
#include "app/button_sound.h"
#include "app/main_manager.h"
#include "engine/log.h"
#include "engine/world.h"

namespace pairpath {

void TitleManager::ShowProgressState() {
  const bool ready = MainManager::ProgressReady();
  if (startButton && startButton->ActiveSelf() != ready)
    startButton->SetActive(ready);
  if (progressLoading && progressLoading->ActiveSelf() == ready)
    progressLoading->SetActive(!ready);
}

void TitleManager::StageSelect() {
  if (!MainManager::ProgressReady())
    return;
  CallButtonSE();
  if (MainManager::instance)
    MainManager::instance->SceneChenge("StageTypeSelect");
}

void TitleManager::OpenPrivacyPolicy() {
  const std::string url = BuildSettings::PrivacyPolicyUrl();
  if (url.empty()) {
    engine::Log::Debug("no privacy-policy address is set");
    return;
  }
  if (!world().GetDevice().OpenURL(url))
    engine::Log::Debugf("the privacy-policy page {} could not be opened", url);
}

}  // namespace pairpath
