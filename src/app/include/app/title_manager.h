#pragma once

#include "engine/component.h"

namespace pairpath {

// The title screen's controls.
class TitleManager : public engine::Component {
 public:
  void StageSelect();
  // Hands the privacy-policy address to the system browser; returns at once.
  void OpenPrivacyPolicy();
};

}  // namespace pairpath
