#include "scenes/picture_when_shown.h"

#include "engine/image.h"

namespace pairpath::scenes {

namespace {
// The browser build has no threads (a thread it starts never runs): there the picture is painted
// when first shown.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr auto kPolicy = std::launch::deferred;
#else
constexpr auto kPolicy = std::launch::async;
#endif
}  // namespace

PictureWhenShown::PictureWhenShown(std::function<engine::PictureRef()> paint)
    : painting_(std::async(kPolicy, std::move(paint)).share()) {}

void PictureWhenShown::OnEnable() {
  auto* image = Get<engine::Image>();
  if (image != nullptr && !image->picture)
    image->picture = painting_.get();
}

}  // namespace pairpath::scenes
