/*
 * Checks how a camera's viewport is fitted to a wanted aspect ratio on screens of other shapes.
 * Rectangles are fractions of the screen, centred, with bars at top and bottom or at the sides.
 * The tests call the fitting directly, through a component on the camera's node, and with cameras
 * missing, where the result is read from the debug log.
 */
#include <gtest/gtest.h>

#include "app/viewport_fit.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "platform/headless_app.h"

namespace pairpath {
namespace {

using engine::Rect;

// Compares with a tolerance because the fractions come from float divisions; the text names the
// failing case.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-5) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5) << what;
  EXPECT_NEAR(got.width, want.width, 1e-5) << what;
  EXPECT_NEAR(got.height, want.height, 1e-5) << what;
}

TEST(AdjustAspectTest, Viewports) {
  struct Case {
    float W, H, sw, sh;
    Rect rect;
  };
  // On a 2400x1080 screen a 9:16 picture of full height is 607.5 wide, a share of 0.253125.
  const float strip = (1080.0f / 16) * 9 / 2400;
  // For 9:16 on 1080x2400 the full width needs a height of 1920, which is 0.8 of the screen and
  // leaves 0.1 above and below. On 1536x2048 the height limits instead: 1152 of 1536 is 0.75, with
  // 0.125 at each side.
  const Case cases[] = {
      {9, 16, 1080, 2400, {0, 0.1f, 1, 0.8f}},
      {9, 16, 1536, 2048, {0.125f, 0, 0.75f, 1}},
      {9, 16, 2400, 1080, {(1 - strip) / 2, 0, strip, 1}},
      {1, 1, 500, 500, {0, 0, 1, 1}},
      {9, 16, 1080, 1920, {0, 0, 1, 1}},
      {16, 9, 1920, 1080, {0, 0, 1, 1}},
      {16, 9, 1080, 1920, {0, (1 - 1080.0f / 16 * 9 / 1920) / 2, 1, 1080.0f / 16 * 9 / 1920}},
  };
  for (const Case& c : cases) {
    platform::HeadlessApp app(1.0f / 30, static_cast<int>(c.sw), static_cast<int>(c.sh));
    auto* cam = app.World().SceneRoot()->AddChild("Camera")->Add<engine::Camera>();
    AdjustAspect::Adjust(cam, c.W, c.H);
    ExpectRect(cam->rect, c.rect, std::to_string(c.sw) + "x" + std::to_string(c.sh));
  }
}

TEST(AdjustAspectTest, ResetFitsTheCameraOnItsOwnNodeWhenActivated) {
  platform::HeadlessApp app(1.0f / 30, 1080, 2400);
  engine::Node* n = app.World().SceneRoot()->AddChild("Camera");
  // Keeps the component from being activated before the test switches the node on.
  n->SetActive(false);
  auto* cam = n->Add<engine::Camera>();
  n->Add<AdjustAspect>();
  n->SetActive(true);
  ExpectRect(cam->rect, {0, 0.1f, 1, 0.8f}, "on activation");
  app.World().GetDevice().SetScreenSize(1536, 2048);
  // No frame is stepped and nothing is called in between: the size change itself has to refit the
  // camera.
  ExpectRect(cam->rect, {0.125f, 0, 0.75f, 1}, "after the window changed size");
}

TEST(AdjustAspectTest, MissingCamerasAreReportedInTheDebugLog) {
  platform::HeadlessApp app;
  engine::Log::ClearRecent();
  // The casts choose between the camera and node overloads, which a bare nullptr would leave
  // ambiguous.
  AdjustAspect::Adjust(static_cast<engine::Camera*>(nullptr));
  AdjustAspect::Adjust(static_cast<engine::Camera*>(nullptr), 9, 16);
  AdjustAspect::Adjust(static_cast<engine::Node*>(nullptr));
  EXPECT_EQ(engine::Log::Recent(), (std::vector<std::string>(3, "cameraが設定されていません。")));
  engine::Log::ClearRecent();
  engine::Node* bare = app.World().SceneRoot()->AddChild("NoCamera");
  AdjustAspect::Adjust(bare);
  AdjustAspect::Adjust(bare, 4, 3);
  EXPECT_EQ(engine::Log::Recent(),
            (std::vector<std::string>(2, "オブジェクトにCameraコンポーネントがありません。")));
}

TEST(AdjustAspectTest, AnObjectWithACameraIsFitted) {
  platform::HeadlessApp app(1.0f / 30, 1080, 2400);
  engine::Node* n = app.World().SceneRoot()->AddChild("Camera");
  auto* cam = n->Add<engine::Camera>();
  AdjustAspect::Adjust(n);
  ExpectRect(cam->rect, {0, 0.1f, 1, 0.8f}, "9:16");
}

}  // namespace
}  // namespace pairpath
