#include "engine/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/world.h"
#include "platform/headless_app.h"

namespace pairpath::engine {
namespace {

// Every character 10 pixels wide, whatever the size: lines are easy to count by hand.
int TenEach(const std::string& s, size_t) {
  int n = 0;
  for (unsigned char c : s)
    n += (c & 0xC0) != 0x80;
  return 10 * n;
}

std::vector<std::string> Lines(const std::string& text, int wrapPx) {
  std::vector<std::string> out;
  for (const TextLine& l : BreakLines({{text, Color::Black(), false}}, wrapPx, TenEach)) {
    std::string s;
    for (const TextLine::Piece& p : l.pieces)
      s += p.text;
    out.push_back(s);
  }
  return out;
}

TEST(TextLayoutTest, LinesBreakAtLineFeedsBeforeWordsAndBetweenWideCharacters) {
  struct Case {
    const char* text;
    int wrapPx;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one two three", 0, {"one two three"}},
      {"one two three", 80, {"one two ", "three"}},
      // A word longer than the line stays whole on a line of its own.
      {"a enormousword b", 60, {"a ", "enormousword ", "b"}},
      {"あいうえお", 30, {"あいう", "えお"}},
      {"one\ntwo", 0, {"one", "two"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Lines(c.text, c.wrapPx), c.lines) << c.text << " at " << c.wrapPx;
}

TEST(TextLayoutTest, TrailingSpacesTakeNoRoomAtALinesEnd) {
  const auto lines = BreakLines({{"one two three", Color::Black(), false}}, 80, TenEach);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].width, 70);  // "one two", not "one two "
  EXPECT_EQ(lines[1].width, 50);
}

// The measure follows the drawing: the screen's scale, the node's own scale, rich-text tags,
// outlines.
TEST(TextLayoutTest, AMeasuredTextFitsItsBoxAtEveryScaleOrAtNone) {
  struct Case {
    const char* what;
    int screenWidth, screenHeight;
    float nodeScale;
    std::string text;
    bool fits;
    float outline = 0;
  };
  // 10 Latin letters at 40 units: 212 units by the estimate, in a box 220 wide.
  const Case cases[] = {
      {"full size", 1080, 1920, 1, "abcdefghij", true},
      {"a small phone", 360, 640, 1, "abcdefghij", true},
      {"scaled up", 1080, 1920, 1.5f, "abcdefghij", true},
      {"colour tags take no room", 1080, 1920, 1, "<color=red>abcdefghij</color>", true},
      {"bold is wider", 1080, 1920, 1, "<b>abcdefghij</b>", false},
      {"one more letter", 1080, 1920, 1, "abcdefghijk", false},
      {"a thin outline", 1080, 1920, 1, "abcdefghij", true, 3},  // 3 on each side: 218
      {"a thick outline", 1080, 1920, 1, "abcdefghij", false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::HeadlessApp app(1.0f / 30, c.screenWidth, c.screenHeight);
    Node* n = app.World().SceneRoot()->AddChild("Label");
    n->size = {220, 60};
    n->localScale = {c.nodeScale, c.nodeScale};
    auto* t = n->Add<Text>(c.text, 40);
    t->wrap = false;
    t->outlineWidth = c.outline;
    t->outlineColor = Color::White();
    const TextExtent e = MeasureText(app.World(), *t);
    EXPECT_EQ(e.Fits(1.0f / app.World().PixelScale()), c.fits) << e.size.x << " of " << e.box.x;
    EXPECT_EQ(e.lines, 1);
  }
}

TEST(TextLayoutTest, AWrappedTextGrowsDownwardsByItsLineSkip) {
  platform::HeadlessApp app;
  Node* n = app.World().SceneRoot()->AddChild("Label");
  n->size = {120, 100};
  auto* t = n->Add<Text>("abc def ghi", 40);
  const TextExtent e = MeasureText(app.World(), *t);
  EXPECT_EQ(e.lines, 3);
  EXPECT_FLOAT_EQ(e.size.y, 2 * 50 + 40);  // two line skips of 1.25 em, then one em
  EXPECT_FALSE(e.Fits());
  n->size.y = 140;
  EXPECT_TRUE(MeasureText(app.World(), *t).Fits());
}

}  // namespace
}  // namespace pairpath::engine
