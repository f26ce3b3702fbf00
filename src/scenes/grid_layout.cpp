/*
 * Lays the active children out in centred columns below the node, and shrinks the whole grid
 * evenly when it is taller than maxHeight.
 */
#include "scenes/grid_layout.h"

#include <algorithm>
#include <vector>

#include "engine/node.h"

namespace pairpath::scenes {

void GridLayout::Arrange() {
  std::vector<engine::Node*> shown;
  for (size_t i = 0; i < node()->ChildCount(); ++i)
    if (engine::Node* c = node()->Child(i); c->ActiveSelf())
      shown.push_back(c);
  const int cols = std::max(columns, 1);
  // Rounds up: 7 children in 3 columns take 3 rows.
  const int rows = (static_cast<int>(shown.size()) + cols - 1) / cols;
  const float height = rows * pitch.y;
  const float scale = height > maxHeight && height > 0 ? maxHeight / height : 1.0f;
  for (size_t k = 0; k < shown.size(); ++k) {
    const int col = static_cast<int>(k) % cols;
    const int row = static_cast<int>(k) / cols;
    // Three columns sit at -1, 0 and 1 pitch; a part-filled last row stays on the left.
    const float x = (col - (cols - 1) / 2.0f) * pitch.x;
    // Rows start half a pitch down, so the node marks the top edge of the grid.
    const float y = -(row + 0.5f) * pitch.y;
    shown[k]->localPosition = engine::Vec2{x, y} * scale;
    shown[k]->localScale = {scale, scale};
  }
}

}  // namespace pairpath::scenes
