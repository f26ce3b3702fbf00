#pragma once

#include "engine/component.h"
#include "engine/node.h"
#include "engine/picture.h"
#include "game_views/pass_move_manager.h"

namespace pairpath::scenes {

// The reward moment of a purchase: each time the purchase panel opens, a ticket flies from the
// balance up and over onto the bought picture.
class TicketFlight : public engine::Component {
 public:
  PassMoveManager* passMoveManager = nullptr;
  engine::PictureRef sprite;
  engine::Node* from = nullptr;
  engine::Node* to = nullptr;
  // How far above the higher end the arc goes, in design units.
  float rise = 80;

 protected:
  void OnEnable() override;
};

}  // namespace pairpath::scenes
