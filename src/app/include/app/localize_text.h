#pragma once

#include <string>

#include "engine/component.h"
#include "engine/text.h"

namespace pairpath {

// Shows the Japanese or the other-language text on its label each time it becomes active.
class LocalizeText : public engine::Component {
 public:
  LocalizeText() = default;
  LocalizeText(std::string jap, std::string other) : jap(std::move(jap)), other(std::move(other)) {}

  engine::Text* text = nullptr;  // the label on the same node when left empty
  std::string jap;
  std::string other;

  // The app-wide language test: true when the device language is Japanese.
  static bool IsJap();

 protected:
  void OnEnable() override;
};

}  // namespace pairpath
