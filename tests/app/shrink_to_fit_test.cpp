#include "scenes/shrink_to_fit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/text_layout.h"
#include "engine/world.h"
#include "platform/headless_app.h"

namespace pairpath::scenes {
namespace {

// Every character half an em wide: the sizes that fit are easy to work out.
class HalfEm : public engine::FontMetrics {
 public:
  int Width(std::string_view utf8, int px, bool) override {
    int n = 0;
    for (unsigned char c : utf8)
      n += (c & 0xC0) != 0x80;
    return n * px / 2;
  }
  int LineSkip(int px) override { return px; }
};

class ShrinkToFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.World().SetFonts(std::make_unique<HalfEm>());
    engine::Node* n = app.World().SceneRoot()->AddChild("Name");
    n->size = {300, 60};
    label = n->Add<engine::Text>("", 42);
    label->wrap = false;
    fit = n->Add<ShrinkToFit>();
    fit->text = label;
    fit->fontSize = 42;
    fit->minFontSize = 28;
  }
  float SizeFor(const std::string& text) {
    label->text = text;
    app.Step(1);
    return label->fontSize;
  }
  platform::HeadlessApp app;
  engine::Text* label = nullptr;
  ShrinkToFit* fit = nullptr;
};

TEST_F(ShrinkToFitTest, ALongTextGetsTheLargestSizeThatFitsDownToTheSmallest) {
  struct Case {
    const char* what;
    std::string text;
    float size;
  };
  const Case cases[] = {
      {"fits as it is", std::string(14, 'a'), 42},  // 294 of 300
      {"20 characters", std::string(20, 'a'), 30},  // 300 at 30
      {"too long for any size", std::string(40, 'a'), 28},
      {"short again", "abc", 42},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SizeFor(c.text), c.size) << c.what;
}

// The font's sizes are whole pixels on the screen, so a size that fits one window may not fit
// another: the fit is made again for a new window size.
TEST_F(ShrinkToFitTest, ANewScreenSizeFitsAgain) {
  const float full = SizeFor(std::string(17, 'a'));  // 35.3 draws at 35: 297 of 300 pixels
  EXPECT_LT(full, 42);
  app.World().GetDevice().SetScreenSize(360, 640);
  // Left as it was, it would draw at 12 pixels: 17 × 6 = 102 of a box 100 pixels wide.
  app.Step(1);
  EXPECT_LT(label->fontSize, full);
  EXPECT_TRUE(engine::MeasureText(app.World(), *label).Fits(0.5f / app.World().PixelScale()));
}

}  // namespace
}  // namespace pairpath::scenes
