#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace pairpath::scenes {

// Places the active children of its node in rows of `columns`, centred across, downwards from
// the node; when the rows are taller than `maxHeight` every child shrinks so that all fit.
class GridLayout : public engine::Component {
 public:
  int columns = 2;
  engine::Vec2 pitch{500, 250};
  float maxHeight = 1500;

  void Arrange();

 protected:
  void Update(float) override { Arrange(); }
};

}  // namespace pairpath::scenes
