/*
 * Works out the pixel rectangle an image fills, following the viewport, the design scale and the
 * node's world matrix. It gives up when the screen has no size, the image is turned or keeps its
 * aspect, or a side rounds to less than one pixel.
 */
#include "app/shown_pixels.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/node.h"
#include "engine/world.h"

namespace pairpath {

namespace {
// The tolerance absorbs float error: 199.9996 counts as whole, 199.99 does not.
bool Whole(float v) {
  return std::abs(v - std::round(v)) < 1e-3f;
}
}  // namespace

std::optional<ShownPixels> ShownPixelsOf(const engine::Image& image) {
  const engine::Node* node = image.node();
  if (!node || image.preserveAspect)
    return std::nullopt;
  const engine::World& world = image.world();
  const engine::Device& device = world.GetDevice();
  const int ow = device.ScreenWidth(), oh = device.ScreenHeight();
  if (ow <= 0 || oh <= 0)
    return std::nullopt;
  // The viewport in whole pixels, as it is drawn.
  engine::Rect rc{0, 0, 1, 1};
  if (const engine::Camera* camera = world.MainCamera())
    rc = camera->rect;
  // The camera rectangle counts y from the bottom, pixels from the top. With y 0.25 and height 0.5
  // on 800 pixels, the top is (1 - 0.25 - 0.5) * 800 = 200.
  const float vx = std::lround(rc.x * ow), vy = std::lround((1 - rc.y - rc.height) * oh);
  const float vw = std::lround(rc.width * ow), vh = std::lround(rc.height * oh);
  const float scale = std::min(vw / engine::kDesignWidth, vh / engine::kDesignHeight);
  const engine::Affine m = node->WorldMatrix();
  if (std::abs(m.RotationDegrees()) >= 0.01f)
    return std::nullopt;
  const float w = node->size.x * m.ScaleX() * scale, h = node->size.y * m.ScaleY() * scale;
  const engine::Vec2 c = m.Translation();
  // Node positions count from the viewport's centre with y upwards, hence the added halves and the
  // minus on c.y.
  const float left = vx + vw / 2 + c.x * scale - w / 2;
  const float top = vy + vh / 2 - c.y * scale - h / 2;
  const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
  if (iw < 1 || ih < 1)
    return std::nullopt;
  return ShownPixels{iw, ih, Whole(w) && Whole(h) && Whole(left) && Whole(top)};
}

}  // namespace pairpath
