#pragma once

#include "app/back_key.h"
#include "engine/component.h"
#include "engine/node.h"

namespace pairpath {

// The title screen's controls. Esc or the back key asks whether to quit where the program may
// end itself (a desktop window); in a browser's page it does nothing.
class TitleManager : public engine::Component {
 public:
  // The quit confirmation; may be left empty (then nothing asks).
  engine::Node* quitDialog = nullptr;

  void StageSelect();
  // Hands the privacy-policy address to the system browser; returns at once.
  void OpenPrivacyPolicy();
  // The confirmation's two answers.
  void Quit();
  void CancelQuit();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnBack();
  BackKey backKey_;
};

}  // namespace pairpath
