#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "app/localize_text.h"
#include "engine/component.h"
#include "engine/node.h"
#include "engine/settings.h"

namespace pairpath {

// Tells the player, briefly and once per run each, when progress cannot be saved and when a
// damaged store was set aside. Lives on the app manager's node, so it shows over every screen.
class SaveNotice : public engine::Component {
 public:
  engine::Node* panel = nullptr;
  LocalizeText* message = nullptr;
  float showSeconds = 7.0f;

  // The texts, Japanese first.
  static std::pair<std::string, std::string> CannotSaveText(engine::Settings::Problem problem);
  static std::pair<std::string, std::string> SetAsideText(const std::filesystem::path& copy);

  // The tap on the panel: closes it early.
  void Close();

 protected:
  void Update(float deltaTime) override;

 private:
  void Show(std::pair<std::string, std::string> text);

  bool toldCannotSave_ = false;
  bool toldSetAside_ = false;
  float left_ = 0;
};

}  // namespace pairpath
