/*
 * Checks how marked-up text is split into runs that each carry one colour and one weight, and how
 * the same markup is stripped to bare text. Tags change the style of what follows and vanish from
 * the output, while anything that is not a valid tag stays as ordinary characters.
 */
#include <gtest/gtest.h>

#include "engine/rich_text.h"

namespace pairpath::engine {
namespace {

const Color kBase = Color::Black();
const Color kRed = Color::Rgb8(255, 0, 0, 255);
const Color kHalfBlue = Color::Rgb8(0, 0, 255, 128);

TEST(RichTextTest, Cases) {
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // Six colour digits mean full opacity, so #ff0000 equals #ff0000ff, and the final 80 in
  // #0000ff80 is alpha 128. Nested tags add up without leaving empty runs between them, and empty
  // text gives no runs at all.
  const Case cases[] = {
      {"plain", {{"plain", kBase, false}}},
      {"a<b>b</b>c", {{"a", kBase, false}, {"b", kBase, true}, {"c", kBase, false}}},
      {"<color=#ff0000ff>red</color> x", {{"red", kRed, false}, {" x", kBase, false}}},
      {"<color=#0000ff80><b>B</b></color>", {{"B", kHalfBlue, true}}},
      {"<color=#ff0000>six</color>", {{"six", kRed, false}}},
      {"<color=red>n</color>", {{"n", kRed, false}}},
      // Not tags: stay in the text as they stand.
      {"a<c>b", {{"a<c>b", kBase, false}}},
      {"x</b>y", {{"x</b>y", kBase, false}}},
      {"<color=#zz0000ff>q", {{"<color=#zz0000ff>q", kBase, false}}},
      {"1 < 2 > 0", {{"1 < 2 > 0", kBase, false}}},
      // Unclosed tags run to the end.
      {"<b>bold", {{"bold", kBase, true}}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseRichText(c.text, kBase, false), c.runs) << c.text;
}

TEST(RichTextTest, StripKeepsOnlyTheText) {
  EXPECT_EQ(StripRichText("<b>太字</b>と<color=#e0404aff>色付き</color>"), "太字と色付き");
}

}  // namespace
}  // namespace pairpath::engine
