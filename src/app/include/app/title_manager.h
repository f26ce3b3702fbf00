#pragma once

#include "engine/component.h"
#include "engine/node.h"

namespace pairpath {

// The title screen's controls.
class TitleManager : public engine::Component {
 public:
  // Shown instead of the start button while the stored progress is being read.
  engine::Node* startButton = nullptr;
  engine::Node* progressLoading = nullptr;

  // Refused until the stored progress is read.
  void StageSelect();
  // Hands the privacy-policy address to the system browser; returns at once.
  void OpenPrivacyPolicy();

 protected:
  void Awake() override { ShowProgressState(); }
  void Update(float) override { ShowProgressState(); }

 private:
  void ShowProgressState();
};

}  // namespace pairpath
