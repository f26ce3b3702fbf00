/*
 * Runs the title screen, where starting waits until MainManager reports progress ready and
 * quitting goes through a dialog. Awake sets the first state of both and listens for the back key,
 * which opens the dialog or closes it again.
 */
#include "app/title_manager.h"

#include "app/build_settings.h"
#include "app/button_sound.h"
#include "app/main_manager.h"
#include "engine/log.h"
#include "engine/world.h"

namespace pairpath {

void TitleManager::ShowProgressState() {
  // Start button and loading sign are shown in turn, never together. SetActive is called only when
  // the state differs, so repeated calls change nothing.
  const bool ready = MainManager::ProgressReady();
  if (startButton && startButton->ActiveSelf() != ready)
    startButton->SetActive(ready);
  if (progressLoading && progressLoading->ActiveSelf() == ready)
    progressLoading->SetActive(!ready);
}

namespace {
// While the screen fades out it is as good as gone.
bool Leaving() {
  const MainManager* main = MainManager::instance;
  return main && main->fade && main->fade->IsShowing();
}
}  // namespace

void TitleManager::Awake() {
  ShowProgressState();
  if (quitDialog)
    quitDialog->SetActive(false);
  backKey_.Listen(world().GetInput(), [this] { OnBack(); });
}

void TitleManager::OnDestroy() {
  backKey_.Stop();
}

void TitleManager::OnBack() {
  // An open dialog is dealt with first, so back closes it even during a fade.
  if (quitDialog && quitDialog->ActiveSelf()) {
    CancelQuit();
    return;
  }
  if (!quitDialog || Leaving() || !world().GetDevice().CanQuit())
    return;
  CallButtonSE();
  quitDialog->SetActive(true);
}

void TitleManager::Quit() {
  CallButtonSE();
  world().GetDevice().RequestQuit();
}

void TitleManager::CancelQuit() {
  CallButtonSE();
  if (quitDialog)
    quitDialog->SetActive(false);
}

void TitleManager::StageSelect() {
  // Checked here too, so a call that comes early does nothing, not even a sound.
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
