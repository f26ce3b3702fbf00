/*
 * Shows one cell's piece of an erase path: SetUp switches off the arms and then lights those that
 * point at the neighbouring cells, and HideStart ends the piece by animation or at once.
 */
#include "game/line_obje.h"

#include "board/game_util.h"

namespace pairpath {

void LineObje::SetUp(Posi one, Posi twe, engine::Color color) {
  Init();
  Act(one, color);
  Act(twe, color);
  if (center)
    center->color = color;
}

void LineObje::Init() {
  if (animator)
    animator->CrossFade("Idle", 0);
  for (engine::Image* arm : lines)
    if (arm)
      arm->node()->SetActive(false);
}

void LineObje::Act(Posi posi, engine::Color color) {
  for (size_t i = 0; i < GameUtil::Direction.size(); ++i) {
    if (GameUtil::Direction[i] != posi)
      continue;
    // The index found in Direction is used for lines as well, so both must keep the same order.
    if (engine::Image* arm = lines[i]) {
      arm->node()->SetActive(true);
      arm->color = color;
    }
    return;
  }
}

void LineObje::HideStart() {
  // CrossFade needs an enabled animator with this state; otherwise the node is switched off
  // directly.
  if (!animator || !animator->HasState("Hide") || !animator->IsActiveAndEnabled()) {
    Hide();
    return;
  }
  animator->CrossFade("Hide", 0);
}

void LineObje::Hide() {
  node()->SetActive(false);
}

}  // namespace pairpath
