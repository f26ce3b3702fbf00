#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/rich_text.h"
#include "engine/text.h"

namespace pairpath::engine {

class World;

// The font as text layout needs it, in pixels at one pixel size: the platform's font answers
// (src/platform/sdl), and EstimatedFontMetrics stands in where there is none (headless runs).
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual int Width(std::string_view utf8, int px, bool bold) = 0;
  // From one line's top to the next one's.
  virtual int LineSkip(int px) = 0;
};

// Fixed widths by kind of character, a little on the wide side of a Gothic font: deterministic,
// for tests and for a world without a platform font.
class EstimatedFontMetrics : public FontMetrics {
 public:
  int Width(std::string_view utf8, int px, bool bold) override;
  int LineSkip(int px) override;
};

// One laid-out line: runs of one style each, at their x in pixels.
struct TextLine {
  struct Piece {
    std::string text;
    size_t run;
    int x;
  };
  std::vector<Piece> pieces;
  int width = 0;  // trailing spaces left out
};

// The text's runs (its rich-text tags applied) in their colours.
std::vector<TextRun> RunsOf(const Text& text, Color colour);
// Lines as they are drawn: broken at line feeds and, when wrapPx > 0, greedily before a Latin
// word or a wide character that would pass wrapPx. width(piece, run) measures in pixels.
std::vector<TextLine> BreakLines(const std::vector<TextRun>& runs, int wrapPx,
                                 const std::function<int(const std::string&, size_t)>& width);

// The pixel size a text is drawn at, `pixelScale` pixels to its node's unit.
int TextPixelSize(const Text& text, float pixelScale);

struct TextExtent {
  Vec2 size;  // design units of the text's node: the widest line, and the lines' height
  Vec2 box;   // the node's box, in the same units
  int lines = 0;
  bool Fits(float slack = 0) const { return size.x <= box.x + slack && size.y <= box.y + slack; }
};

// The room the text takes in its node as it is drawn now (the screen's scale and the node's own
// scale included), through the world's font metrics. A line's height is its font size: the
// glyphs of a line stay inside it, what a line skip adds is air between lines. An outline adds
// its width on every side.
TextExtent MeasureText(World& world, const Text& text);

}  // namespace pairpath::engine
