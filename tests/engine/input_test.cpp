/*
 * Drives touches and keys through a small scene of two buttons and a tile, and counts what reaches
 * each. Input is queued when pushed and takes effect in the next frame, so the tests step the app
 * before looking at the counters. Positions are in design units with the origin at the centre, and
 * DesignToScreen turns them into the screen positions that Input expects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/group.h"
#include "engine/image.h"
#include "engine/pointer_handler.h"
#include "platform/headless_app.h"

namespace pairpath::engine {
namespace {

class InputTest : public ::testing::Test {
 protected:
  platform::HeadlessApp app;
  int clicksA = 0, clicksB = 0, ups = 0;
  Node* a = nullptr;
  Node* b = nullptr;

  // A spans x from -300 to -100 and B from 100 to 300, so no touch can hit both. The tile has the
  // handler but no image of its own; its child Face has the image, so a touch there must be passed
  // up to the parent.
  void SetUp() override {
    Node* root = app.World().SceneRoot();
    a = root->AddChild("A");
    a->localPosition = {-200, 0};
    a->size = {200, 200};
    a->Add<Image>();
    a->Add<Button>([this] { ++clicksA; });
    b = root->AddChild("B");
    b->localPosition = {200, 0};
    b->size = {200, 200};
    b->Add<Image>();
    b->Add<Button>([this] { ++clicksB; });
    Node* tile = root->AddChild("Tile");
    tile->localPosition = {0, -400};
    tile->size = {100, 100};
    tile->Add<PointerHandler>([this] { ++ups; });
    tile->AddChild("Face")->size = {100, 100};
    tile->Find("Face")->Add<Image>();
  }
};

TEST_F(InputTest, KeysComeOutOnceInOrderAfterTheFramesTouchesAndAResetDropsThem) {
  Input& input = app.World().GetInput();
  std::vector<std::string> heard;
  const int keys =
      input.key.Connect([&](Key k) { heard.push_back(k == Key::Tab ? "tab" : "enter"); });
  const int touches = input.pointer.Connect([&](PointerPhase phase, Vec2) {
    if (phase == PointerPhase::Down)
      heard.push_back("down");
  });
  input.PushKey(Key::Tab);
  input.PushKey(Key::Enter);
  // Pushed after both keys but heard before them, because a frame delivers its touches first.
  input.Push({PointerPhase::Down, app.World().DesignToScreen({0, 0}), 0});
  EXPECT_TRUE(heard.empty()) << "nothing before the next frame";
  app.Step(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "tab", "enter"}));
  app.Step(1);
  EXPECT_EQ(heard.size(), 3u);
  input.PushKey(Key::Tab);
  input.Reset();
  app.Step(1);
  EXPECT_EQ(heard.size(), 3u);
  // The handlers capture locals of this test, while the app lives on until the fixture is
  // destroyed, so they must be disconnected here.
  input.key.Disconnect(keys);
  input.pointer.Disconnect(touches);
}

TEST_F(InputTest, ATapPressesAndReleasesOnTheSameButton) {
  EXPECT_TRUE(app.Tap("A"));
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);
}

TEST_F(InputTest, ReleasingElsewhereIsNoClickButThePressedNodeGetsTheRelease) {
  app.Driver().PressAt({-200, 0});
  app.Driver().ReleaseAt({200, 0});
  app.Step(1);
  EXPECT_EQ(clicksA + clicksB, 0);
  app.Driver().PressAt({0, -400});  // on the tile's face, which passes it up to the tile
  // This point is far outside the tile, which spans x -50 to 50, yet the tile hears the release
  // because the press began on it.
  app.Driver().ReleaseAt({300, 300});
  app.Step(1);
  EXPECT_EQ(ups, 1);
}

TEST_F(InputTest, TheTopmostNodeTakesTheTouch) {
  Node* cover = app.World().SceneRoot()->AddChild("Cover");
  cover->size = {1080, 1920};
  // Added last, the cover lies above the buttons and fills the design area. Being half transparent
  // does not let touches through; only clearing raycastTarget does.
  cover->Add<Image>(nullptr, Color(0, 0, 0, 0.5f));
  EXPECT_FALSE(app.Tap("A"));
  EXPECT_EQ(clicksA, 0);
  cover->Get<Image>()->raycastTarget = false;
  EXPECT_TRUE(app.Tap("A"));
  EXPECT_EQ(clicksA, 1);
}

// The two flags differ: without interactable the button gives no click, and without blocksRaycasts
// its node is not hit at all, so Tap reports failure.
TEST_F(InputTest, GroupsCanLetTouchesThroughOrDisableControls) {
  auto* g = a->Add<Group>();
  g->interactable = false;
  app.Driver().PressAt({-200, 0});
  app.Driver().ReleaseAt({-200, 0});
  app.Step(1);
  EXPECT_EQ(clicksA, 0);
  g->interactable = true;
  g->blocksRaycasts = false;
  EXPECT_FALSE(app.Tap("A")) << "nothing takes the touch there now";
}

TEST_F(InputTest, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
  Input& in = app.World().GetInput();
  const Vec2 pa = app.World().DesignToScreen({-200, 0});
  const Vec2 pb = app.World().DesignToScreen({200, 0});
  // The last field tells the fingers apart. Finger 2 goes down and up on B while finger 1 holds A,
  // so only A gets a click.
  in.Push({PointerPhase::Down, pa, 1});
  in.Push({PointerPhase::Down, pb, 2});
  in.Push({PointerPhase::Up, pb, 2});
  in.Push({PointerPhase::Up, pa, 1});
  app.Step(1);
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);
}

TEST_F(InputTest, InactiveAndHiddenNodesTakeNoTouches) {
  a->SetActive(false);
  EXPECT_FALSE(app.Tap("A"));
  a->SetActive(true);
  a->Get<Button>()->interactable = false;
  app.Tap("A");
  EXPECT_EQ(clicksA, 0);
}

TEST_F(InputTest, TouchesMapThroughTheCameraViewport) {
  // A landscape window: the design area is a centred strip with bars left and right.
  app.World().GetDevice().SetScreenSize(2400, 1080);
  Node* cam = app.World().SceneRoot()->AddChild("Camera");
  // The strip is 0.253125 x 2400 = 607.5 pixels wide and starts at 896.25, which centres it on
  // 1200. With a height of 1080 it has the same 9:16 shape as the 1080 x 1920 design area.
  cam->Add<Camera>()->rect = {0.3734375f, 0, 0.253125f, 1};
  const Vec2 s = app.World().DesignToScreen({0, 0});
  EXPECT_NEAR(s.x, 1200, 0.5);
  EXPECT_NEAR(s.y, 540, 0.5);
  // The top right corner of the strip. Screen y runs down from the top and design y up from the
  // centre, so it maps to (540, 960).
  const Vec2 d = app.World().ScreenToDesign({1200 + 607.5f / 2, 0});
  EXPECT_NEAR(d.x, 540, 0.5);
  EXPECT_NEAR(d.y, 960, 0.5);
  EXPECT_TRUE(app.Tap("B"));
  EXPECT_EQ(clicksB, 1);
}

}  // namespace
}  // namespace pairpath::engine
