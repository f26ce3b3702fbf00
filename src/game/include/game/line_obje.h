#pragma once

#include <array>

#include "board/posi.h"
#include "engine/animator.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/math.h"

namespace pairpath {

// One cell of a drawn path: a dot at the centre and up to two arms toward the neighbouring cells
// of the path. Active while drawn; inactive pieces are free in the controller's pool.
class LineObje : public engine::Component {
 public:
  // The animation states a piece template must carry; "Hide" calls Hide() at its end.
  static constexpr std::array<const char*, 2> kStates{"Idle", "Hide"};

  engine::Image* center = nullptr;
  // Indexed like GameUtil::Direction: 0 next row (down on screen), 1 right, 2 up, 3 left.
  std::array<engine::Image*, 4> lines{};
  engine::Animator* animator = nullptr;

  void SetUp(Posi one, Posi twe, engine::Color color);
  void Init();
  // Shows the arm toward posi when it is one of the four steps; anything else shows nothing.
  void Act(Posi posi, engine::Color color);
  // Fades the piece out; with no "Hide" state to play it returns to the pool at once.
  void HideStart();
  void Hide();
};

}  // namespace pairpath
