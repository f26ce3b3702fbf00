#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/picture.h"

namespace pairpath::engine {

class Text;
class World;

struct DrawItem {
  enum Kind { kImage, kText } kind;
  Affine matrix;  // node space to design space
  Vec2 size;
  const Picture* picture = nullptr;  // kImage; null draws a plain rectangle
  bool preserveAspect = false;
  const Text* text = nullptr;  // kText
  Color color;                 // final colour, opacity of groups and poses included
};

// Everything visible, in drawing order (back to front), in design units.
void BuildDrawList(const World& world, std::vector<DrawItem>& out);

}  // namespace pairpath::engine
