#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace pairpath::engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A UTF-8 label laid out inside the node's size; lines break at '\n' and, with wrap, at the width.
class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string text, float fontSize = 48, Color color = Color::Black())
      : text(std::move(text)), color(color), fontSize(fontSize) {}

  std::string text;
  Color color = Color::Black();
  float fontSize = 48;  // design units
  HAlign align = HAlign::Center;
  VAlign valign = VAlign::Middle;
  bool richText = true;
  bool bold = false;
  bool wrap = true;
  float lineSpacing = 1.0f;
  Color outlineColor = Color::Clear();
  float outlineWidth = 0;  // design units; 0 draws no outline
  bool raycastTarget = false;
};

}  // namespace pairpath::engine
