#include "scenes/shrink_to_fit.h"

#include <algorithm>

#include "engine/text_layout.h"
#include "engine/world.h"

namespace pairpath::scenes {

bool ShrinkToFit::Fits() {
  // Half a pixel of the screen: the font's widths are whole pixels.
  const float slack = 0.5f / std::max(world().PixelScale(), 0.01f);
  return engine::MeasureText(world(), *text).Fits(slack);
}

void ShrinkToFit::Update(float) {
  if (!text)
    return;
  const float scale = world().PixelScale();
  if (text->text == fitted_ && scale == fittedScale_)
    return;
  fitted_ = text->text;
  fittedScale_ = scale;
  text->fontSize = fontSize;
  // Nothing to measure, and no reason to wait for the font before the first frame.
  if (fitted_.empty())
    return;
  const engine::TextExtent first = engine::MeasureText(world(), *text);
  if (Fits() || first.size.x <= 0)
    return;
  // Widths grow almost in proportion to the size: a guess from the overflow, then down a step
  // at a time for what rounding to whole pixels adds.
  const float byWidth = fontSize * first.box.x / first.size.x;
  const float byHeight =
      first.size.y > first.box.y ? fontSize * first.box.y / first.size.y : fontSize;
  float size = std::max(minFontSize, std::min({fontSize, byWidth, byHeight}));
  text->fontSize = size;
  while (size > minFontSize && !Fits()) {
    size = std::max(minFontSize, size - 1);
    text->fontSize = size;
  }
}

}  // namespace pairpath::scenes
