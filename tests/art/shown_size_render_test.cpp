// A background held at the size it shows must put on screen exactly the pixels the full picture
// puts there, through the real renderer: on whole-pixel places (drawn pixel for pixel) and on
// places between pixels, where the screen stretches whatever picture it is given.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/shown_pixels.h"
#include "art/backgrounds.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/world.h"
#include "platform/sdl_app.h"

namespace pairpath {
namespace {

// One window size and one placement of the image in it. `thumbnail` chooses which pair of
// background functions supplies the full and the held picture.
struct Case {
  const char* what;
  int windowWidth, windowHeight;
  engine::Vec2 size;  // the image's node, in design units
  engine::Vec2 scale;
  engine::Vec2 at;
  bool thumbnail;
};

// The window sizes decide whether edges fall on whole pixels. At 540 wide a design unit is exactly
// half a pixel, while at 500 wide the 1920 units of height come to 888.9 pixels.
const Case kCases[] = {
    {"full screen, half size", 540, 960, {1080, 1920}, {1, 1}, {0, 0}, false},
    {"full screen, a third", 360, 640, {1080, 1920}, {1, 1}, {0, 0}, false},
    {"full screen, between pixels", 500, 889, {1080, 1920}, {1, 1}, {0, 0}, false},
    {"under a menu scaled to leave the banner's room",
     540,
     960,
     {1080, 1920},
     {0.9167f, 0.9167f},
     {0, -80},
     false},
    {"a wide window with bars", 900, 800, {1080, 1920}, {1, 1}, {0, 0}, false},
    {"a shop preview panel", 540, 960, {300, 534}, {0.9167f, 0.9167f}, {0, 90}, false},
    {"a list entry's thumbnail", 540, 960, {130, 231}, {0.9167f, 0.9167f}, {-300, 420}, true},
    {"a thumbnail on a small screen", 360, 640, {216, 384}, {1, 1}, {0, 0}, true},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

class ShownSizeRender : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // SDL reads these when its subsystems start, so they must be set before the app is created.
    // The final 1 replaces values already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

TEST_P(ShownSizeRender, TheHeldPictureShowsThePixelsOfTheFullOne) {
  const Case& c = GetParam();
  std::string error;
  auto app = platform::SdlApp::Create({c.windowWidth, c.windowHeight, "test"}, &error);
  ASSERT_NE(app, nullptr) << error;
  engine::Node* node = app->World().SceneRoot()->AddChild("Picture");
  node->size = c.size;
  node->localScale = c.scale;
  node->localPosition = c.at;
  auto* image = node->Add<engine::Image>();
  const int index = 5;
  // Asked for once the node's size, scale and position are set, since these decide the pixels
  // covered. The image has no picture yet at this point.
  const auto shown = ShownPixelsOf(*image);
  ASSERT_TRUE(shown.has_value()) << c.what;

  // Both captures use the same app and node and only the picture is swapped between them, so a
  // differing pixel can be put down to the picture.
  std::vector<uint8_t> expected, held;
  int w = 0, h = 0;
  image->picture = c.thumbnail ? art::BackgroundThumbnail(index) : art::Background(index);
  ASSERT_TRUE(app->Capture(expected, w, h));
  const engine::PictureRef small =
      c.thumbnail ? art::BackgroundThumbnailSized(index, shown->HeldWidth(), shown->HeldHeight(),
                                                  shown->width, shown->height)
                  : art::BackgroundSized(index, shown->HeldWidth(), shown->HeldHeight(),
                                         shown->width, shown->height);
  ASSERT_EQ(small->width, shown->HeldWidth()) << c.what;
  // `image->picture` is still the full picture here. If the held one were not smaller, the test
  // could be comparing a picture with itself and would prove nothing.
  ASSERT_LT(small->rgba.size(), image->picture->rgba.size()) << c.what;
  image->picture = small;
  ASSERT_TRUE(app->Capture(held, w, h));
  ASSERT_EQ(held.size(), expected.size());
  // Counts pixels, not channels: a pixel that is off in red and blue adds one. The fourth byte of
  // each pixel is left out of the comparison.
  size_t differ = 0;
  for (size_t i = 0; i < held.size(); i += 4)
    differ +=
        held[i] != expected[i] || held[i + 1] != expected[i + 1] || held[i + 2] != expected[i + 2];
  EXPECT_EQ(differ, 0u) << c.what << ": shown " << shown->width << "x" << shown->height
                        << (shown->exact ? " exactly" : " stretched");
}

INSTANTIATE_TEST_SUITE_P(Places, ShownSizeRender, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace pairpath
