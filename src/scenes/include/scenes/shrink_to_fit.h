#pragma once

#include <string>

#include "engine/component.h"
#include "engine/text.h"

namespace pairpath::scenes {

// Keeps a one-line label inside its node's width by lowering the font size for long texts (a
// name set at run time, in either language). The width is estimated from the characters, a little
// on the wide side, since the engine lays text out only when drawing.
class ShrinkToFit : public engine::Component {
 public:
  engine::Text* text = nullptr;
  float fontSize = 42;  // the size for texts that fit
  float minFontSize = 28;

  // Estimated width of the text at a font size of 1.
  static float EstimatedWidth(const std::string& utf8);

 protected:
  void Update(float) override;

 private:
  std::string fitted_;
};

}  // namespace pairpath::scenes
