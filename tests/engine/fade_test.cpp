/*
 * Drives a ScreenFade through covering and uncovering in frames of 0.1 s. Cover raises the opacity
 * and calls back at full cover, where the fade stays until Uncover brings it down again. While it
 * shows, it also keeps touches from the scene below.
 */
#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/screen_fade.h"
#include "platform/headless_app.h"

namespace pairpath::engine {
namespace {

class FadeTest : public ::testing::Test {
 protected:
  platform::HeadlessApp app{0.1f};
  ScreenFade* fade = nullptr;
  void SetUp() override {
    Node* n = app.World().PersistentRoot()->AddChild("Fade");
    // The high order puts the fade above the scene's nodes, both for drawing and for touches.
    n->sortOrder = 1000;
    fade = n->Add<ScreenFade>();
  }
};

TEST_F(FadeTest, CoverCallsBackOnceWhenFullyCovered) {
  int covered = 0;
  fade->Cover(0.7f, [&] { ++covered; });
  EXPECT_TRUE(fade->IsShowing());
  // Six of the seven frames have passed, so the opacity is 6/7 and the callback is still due.
  app.Step(6);
  EXPECT_EQ(covered, 0);
  EXPECT_NEAR(fade->Opacity(), 6 / 7.0f, 1e-3);
  app.Step(1);
  EXPECT_EQ(covered, 1);
  EXPECT_FLOAT_EQ(fade->Opacity(), 1);
  app.Step(5);
  EXPECT_EQ(covered, 1);
  EXPECT_TRUE(fade->IsShowing()) << "stays covered until uncovered";
}

TEST_F(FadeTest, ShowingLastsUntilTheUncoverHasClearedTheScreen) {
  fade->Cover(0.3f, nullptr);
  app.Step(3);
  fade->Uncover(0.5f);
  // Four of the five frames of the uncover leave some opacity, and the fifth clears it.
  app.Step(4);
  EXPECT_TRUE(fade->IsShowing());
  EXPECT_GT(fade->Opacity(), 0);
  app.Step(1);
  EXPECT_FALSE(fade->IsShowing());
  EXPECT_FLOAT_EQ(fade->Opacity(), 0);
}

TEST_F(FadeTest, UncoverWithoutCoverDoesNothing) {
  fade->Uncover(0.5f);
  EXPECT_FALSE(fade->IsShowing());
  app.Step(1);
  EXPECT_FALSE(fade->IsShowing());
}

TEST_F(FadeTest, TheCoverTakesTouchesWhileItShows) {
  int clicks = 0;
  Node* b = app.World().SceneRoot()->AddChild("Button");
  b->size = {200, 100};
  b->Add<Image>();
  b->Add<Button>([&] { ++clicks; });
  // This first tap shows that the button can be reached, so the refusal below is due to the fade.
  ASSERT_TRUE(app.Tap("Button"));
  fade->Cover(0.2f, nullptr);
  EXPECT_FALSE(app.Tap("Button"));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace pairpath::engine
