/*
 * Gives a camera a centred rectangle, in fractions of the screen, that keeps a wanted aspect ratio
 * and leaves bars on two sides. The overloads lead from node to camera, log and return on null,
 * and end in the one that reads the screen size. While enabled, the component also refits its
 * target whenever the screen size changes.
 */
#include "app/viewport_fit.h"

#include "engine/log.h"
#include "engine/world.h"

namespace pairpath {

namespace {
constexpr const char* kNoCamera = "cameraが設定されていません。";
constexpr const char* kNoCameraComponent = "オブジェクトにCameraコンポーネントがありません。";
}  // namespace

engine::Rect AdjustAspect::Fit(float W, float H, float sw, float sh) {
  const float t = W > H ? H / W : W / H;
  const float s = sw > sh ? sh / sw : sw / sh;
  float sizeW, sizeH;
  if (t > s) {
    if (sw > sh) {
      sizeW = (sh / H) * W / sw;
      sizeH = 1;
    } else {
      sizeW = 1;
      sizeH = (sw / W) * H / sh;
    }
  } else {
    if (W > H) {
      sizeW = 1;
      sizeH = (sw / W) * H / sh;
    } else {
      sizeW = (sh / H) * W / sw;
      sizeH = 1;
    }
  }
  return {(1 - sizeW) * 0.5f, (1 - sizeH) * 0.5f, sizeW, sizeH};
}

void AdjustAspect::Adjust(engine::Camera* camera, float width, float height) {
  if (!camera) {
    engine::Log::Debug(kNoCamera);
    return;
  }
  const engine::Device& d = engine::World::Current().GetDevice();
  camera->rect =
      Fit(width, height, static_cast<float>(d.ScreenWidth()), static_cast<float>(d.ScreenHeight()));
}

void AdjustAspect::Adjust(engine::Camera* camera) {
  if (!camera) {
    engine::Log::Debug(kNoCamera);
    return;
  }
  Adjust(camera, Width, Height);
}

void AdjustAspect::Adjust(engine::Node* object, float width, float height) {
  if (!object) {
    engine::Log::Debug(kNoCamera);
    return;
  }
  auto* camera = object->Get<engine::Camera>();
  if (!camera) {
    engine::Log::Debug(kNoCameraComponent);
    return;
  }
  Adjust(camera, width, height);
}

void AdjustAspect::Adjust(engine::Node* object) {
  Adjust(object, Width, Height);
}

void AdjustAspect::Reset() {
  if (!target)
    target = Get<engine::Camera>();
  Adjust(target, width, height);
}

void AdjustAspect::OnEnable() {
  Reset();
  // A desktop window can be resized at any time; follow it so the bars stay right.
  resizeListener_ = world().GetDevice().screenSizeChanged.Connect([this](int, int) { Reset(); });
}

void AdjustAspect::OnDisable() {
  world().GetDevice().screenSizeChanged.Disconnect(resizeListener_);
  resizeListener_ = 0;
}

}  // namespace pairpath
