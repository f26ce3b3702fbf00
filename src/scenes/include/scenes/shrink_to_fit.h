#pragma once

#include <string>

#include "engine/component.h"
#include "engine/text.h"

namespace pairpath::scenes {

// Keeps a label inside its node's box by lowering the font size for long texts (a name set at
// run time, in either language), measured with the font it is drawn with at the screen's present
// scale; again whenever the text or the scale changes.
class ShrinkToFit : public engine::Component {
 public:
  engine::Text* text = nullptr;
  float fontSize = 42;  // the size for texts that fit
  float minFontSize = 28;

 protected:
  void Update(float) override;

 private:
  bool Fits();
  std::string fitted_;
  float fittedScale_ = 0;
};

}  // namespace pairpath::scenes
