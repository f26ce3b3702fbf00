#pragma once

#include "app/back_key.h"
#include "engine/component.h"
#include "engine/node.h"

namespace pairpath {

// The title screen's controls. Esc or the back key asks whether to quit where the program may
// end itself (a desktop window); in a browser's page it does nothing.
class TitleManager : public engine::Component {
 public:
  // Shown instead of the start button while the stored progress is being read.
  engine::Node* startButton = nullptr;
  engine::Node* progressLoading = nullptr;
  // The quit confirmation; may be left empty (then nothing asks).
  engine::Node* quitDialog = nullptr;

  // Refused until the stored progress is read.
  void StageSelect();
  // Hands the privacy-policy address to the system browser; returns at once.
  void OpenPrivacyPolicy();
  // The confirmation's two answers.
  void Quit();
  void CancelQuit();

 protected:
  void Awake() override;
  void Update(float) override { ShowProgressState(); }
  void OnDestroy() override;

 private:
  void ShowProgressState();
  void OnBack();
  BackKey backKey_;
};

}  // namespace pairpath
