/*
 * Refits a label's font size when its text changes, from an estimated width. The last fitted text
 * is remembered, so changing only the node's width or `fontSize` does not trigger a new fit.
 */
#include "scenes/shrink_to_fit.h"

#include <algorithm>

namespace pairpath::scenes {

float ShrinkToFit::EstimatedWidth(const std::string& utf8) {
  float width = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) == 0x80)
      continue;  // inside a multi-byte character, counted at its lead byte
    if (byte >= 0xE0)
      width += 1.0f;  // kana, kanji and other wide characters
    else if (byte >= 0x80)
      width += 0.7f;
    else if (byte == ' ')
      width += 0.3f;
    else if (byte >= 'A' && byte <= 'Z')
      width += 0.65f;
    else
      width += 0.53f;
  }
  return width;
}

void ShrinkToFit::Update(float) {
  if (!text || text->text == fitted_)
    return;
  fitted_ = text->text;
  const float estimate = EstimatedWidth(fitted_) * fontSize;
  const float room = text->node()->size.x;
  // With size 42 and room 400, an estimate of 500 gives 33.6; an estimate of 800 would give 21 and
  // is held at 28, so very long texts can still overflow.
  text->fontSize = estimate > room && estimate > 0
                       ? std::max(minFontSize, fontSize * room / estimate)
                       : fontSize;
}

}  // namespace pairpath::scenes
