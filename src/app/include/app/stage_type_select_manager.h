#pragma once

#include <vector>

#include "app/back_key.h"
#include "engine/component.h"
#include "engine/text.h"
#include "stages/game_mode.h"

namespace pairpath {

// The game-mode select: one progress text per mode, and the way on to a mode's stages, the shop
// and back to the title (also by Esc or the back key).
class StageTypeSelectManager : public engine::Component {
 public:
  // One label per mode, in GameMode order.
  std::vector<engine::Text*> progressText;
  // The ticket balance, what the shop's prices are paid from; may be left empty.
  engine::Text* haveTicketText = nullptr;

  void Select(GameMode type);
  void Shop();
  void Title();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  BackKey backKey_;
};

}  // namespace pairpath
