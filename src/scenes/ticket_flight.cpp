/*
 * When enabled, sends the sprite from one node to another over a raised point, provided all four
 * pointers are set.
 */
#include "scenes/ticket_flight.h"

#include <algorithm>

namespace pairpath::scenes {

void TicketFlight::OnEnable() {
  if (!passMoveManager || !sprite || !from || !to)
    return;
  const engine::Vec2 a = from->WorldPosition();
  const engine::Vec2 b = to->WorldPosition();
  const engine::Vec2 top{(a.x + b.x) / 2 - 160, std::max(a.y, b.y) + rise};
  passMoveManager->SetUp(sprite, a, {top, b}, nullptr);
}

}  // namespace pairpath::scenes
