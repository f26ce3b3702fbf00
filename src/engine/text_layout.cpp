/*
 * Breaks styled text into lines and measures the space they take. MeasureText drives the work: the
 * node's world matrix and the world's pixel scale give a font size in pixels, RunsOf gives the
 * styled runs, BreakLines packs the tokens into lines, and the result is scaled back to the node's
 * units. Layout itself runs in whole pixels. Tokens and line pieces refer to runs by index, so
 * they only make sense beside the runs they were built from.
 */
#include "engine/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/world.h"

namespace pairpath::engine {

namespace {
// A stray continuation byte or invalid lead counts as one byte, so Tokenize moves forward on
// malformed text too. For example, 0xE3 >> 4 is 14, giving 3.
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80)
    return 1;
  if ((lead >> 5) == 6)
    return 2;
  if ((lead >> 4) == 14)
    return 3;
  if ((lead >> 3) == 30)
    return 4;
  return 1;
}

// A piece that lines break around: a Latin word with its trailing spaces, one wide character,
// or a line feed.
struct Token {
  std::string text;
  size_t run;
  bool newline = false;
  bool space = false;  // only spaces
};

std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
  std::vector<Token> out;
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string& s = runs[r].text;
    size_t i = 0;
    while (i < s.size()) {
      const unsigned char c = s[i];
      if (c == '\n') {
        out.push_back({"", r, true});
        ++i;
        continue;
      }
      if (c >= 0x80) {
        // The min keeps a character cut off at the end of the run inside the string.
        const size_t n = std::min(Utf8Length(c), s.size() - i);
        out.push_back({s.substr(i, n), r});
        i += n;
        continue;
      }
      size_t j = i;
      // A word ends at a non-ASCII byte as well as at a space, so "ab c" gives "ab " and "c".
      // Leading spaces skip this loop and become a token of their own.
      while (j < s.size() && s[j] != '\n' && s[j] != ' ' && static_cast<unsigned char>(s[j]) < 0x80)
        ++j;
      while (j < s.size() && s[j] == ' ')
        ++j;
      Token t{s.substr(i, j - i), r};
      t.space = t.text.find_first_not_of(' ') == std::string::npos;
      out.push_back(std::move(t));
      i = j;
    }
  }
  return out;
}
}  // namespace

// Sums rough widths in em, then rounds up: "Ab" at 20 px is (0.65 + 0.53) * 20 = 23.6, so 24.
int EstimatedFontMetrics::Width(std::string_view utf8, int px, bool bold) {
  float em = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) == 0x80)
      continue;  // inside a multi-byte character, counted at its lead byte
    if (byte >= 0xE0)
      em += 1.0f;  // kana, kanji and other wide characters
    else if (byte >= 0x80)
      em += 0.7f;
    else if (byte == ' ')
      em += 0.3f;
    else if (byte >= 'A' && byte <= 'Z')
      em += 0.65f;
    else
      em += 0.53f;
  }
  return static_cast<int>(std::ceil(em * px * (bold ? 1.05f : 1.0f)));
}

int EstimatedFontMetrics::LineSkip(int px) {
  return static_cast<int>(std::ceil(px * 1.25f));
}

std::vector<TextRun> RunsOf(const Text& text, Color colour) {
  return text.richText ? ParseRichText(text.text, colour, text.bold)
                       : std::vector<TextRun>{{text.text, colour, text.bold}};
}

std::vector<TextLine> BreakLines(const std::vector<TextRun>& runs, int wrapPx,
                                 const std::function<int(const std::string&, size_t)>& width) {
  // Starting with one line means empty text still yields a line, of width 0.
  std::vector<TextLine> lines(1);
  for (const Token& t : Tokenize(runs)) {
    if (t.newline) {
      lines.emplace_back();
      continue;
    }
    const int w = width(t.text, t.run);
    TextLine& line = lines.back();
    // The check for existing pieces lets a token wider than wrapPx stay whole on its own line
    // instead of leaving an empty line before it. Space-only tokens stay on the current line, so
    // they don't open the next one. A wrapPx of 0 turns wrapping off.
    if (wrapPx > 0 && !line.pieces.empty() && line.width + w > wrapPx && !t.space)
      lines.emplace_back();
    TextLine& cur = lines.back();
    if (!cur.pieces.empty() && cur.pieces.back().run == t.run)
      cur.pieces.back().text += t.text;
    else
      cur.pieces.push_back({t.text, t.run, cur.width});
    // The joined piece is measured again because rounded widths don't add up: with the estimated
    // metrics at 10 px, "a " is 9, but "a a " is 17, not 18.
    cur.width = cur.pieces.back().x + width(cur.pieces.back().text, t.run);
  }
  // Trailing spaces take no room at the end of a line.
  for (TextLine& l : lines) {
    if (l.pieces.empty())
      continue;
    TextLine::Piece& p = l.pieces.back();
    const std::string trimmed = p.text.substr(0, p.text.find_last_not_of(' ') + 1);
    l.width = p.x + (trimmed.empty() ? 0 : width(trimmed, p.run));
  }
  return lines;
}

int TextPixelSize(const Text& text, float pixelScale) {
  return std::clamp(static_cast<int>(std::lround(text.fontSize * pixelScale)), 4, 400);
}

TextExtent MeasureText(World& world, const Text& text) {
  TextExtent extent;
  const Node* node = text.node();
  if (!node)
    return extent;
  const Affine m = node->WorldMatrix();
  const float pixelScale = world.PixelScale() * m.ScaleY();
  const float boxWidthPx = node->size.x * world.PixelScale() * m.ScaleX();
  extent.box = node->size;
  // At a scale this small the box is still reported, but lines and size keep their defaults, and
  // the division by pixelScale below is avoided.
  if (pixelScale <= 0.01f)
    return extent;
  FontMetrics& font = world.Fonts();
  const int px = TextPixelSize(text, pixelScale);
  const std::vector<TextRun> runs = RunsOf(text, text.color);
  const std::vector<TextLine> lines = BreakLines(
      runs, text.wrap ? static_cast<int>(boxWidthPx) : 0,
      [&](const std::string& s, size_t run) { return font.Width(s, px, runs[run].bold); });
  // An outline, as drawn, reaches past the glyphs on every side.
  const int outlinePx =
      text.outlineWidth > 0 && text.outlineColor.a > 0
          ? std::max(1, static_cast<int>(std::lround(text.outlineWidth * pixelScale)))
          : 0;
  int widest = 0;
  for (const TextLine& l : lines)
    widest = std::max(widest, l.width);
  widest += 2 * outlinePx;
  const int lineHeight = static_cast<int>(std::lround(font.LineSkip(px) * text.lineSpacing));
  // The last line adds the font size rather than a full skip: three lines with a 30 px skip at 24
  // px take 30 * 2 + 24 = 84, plus the outline.
  const int height = lineHeight * (static_cast<int>(lines.size()) - 1) + px + 2 * outlinePx;
  extent.lines = static_cast<int>(lines.size());
  // Back to the node's units along each axis.
  const float unitsX = world.PixelScale() * m.ScaleX();
  extent.size = {unitsX > 0 ? widest / unitsX : 0, height / pixelScale};
  return extent;
}

}  // namespace pairpath::engine
