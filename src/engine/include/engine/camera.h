#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace pairpath::engine {

// Where the design area appears on the screen: a rectangle in fractions of the screen, measured
// from its bottom-left corner. Outside it the screen shows bars.
class Camera : public Component {
 public:
  Rect rect{0, 0, 1, 1};
  Color background = Color::Rgb8(16, 18, 28);
  Color barColor = Color::Black();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace pairpath::engine
