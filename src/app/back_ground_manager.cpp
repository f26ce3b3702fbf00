#include "app/back_ground_manager.h"

#include <utility>

#include "app/back_ground_data.h"
#include "app/main_manager.h"
#include "engine/world.h"

namespace pairpath {

void BackGroundManager::Awake() {
  UpdateLayout();
  // The viewport follows the window in the same signal; the new size is read a frame later.
  resizeListener_ =
      world().GetDevice().screenSizeChanged.Connect([this](int, int) { resized_ = true; });
}

void BackGroundManager::Update(float) {
  if (std::exchange(resized_, false))
    UpdateLayout();
}

void BackGroundManager::OnDestroy() {
  world().GetDevice().screenSizeChanged.Disconnect(resizeListener_);
}

void BackGroundManager::UpdateLayout() {
  // Without the app manager (a screen built on its own) the images keep what they show.
  if (!MainManager::instance || !MainManager::instance->backGroundData)
    return;
  const BackGroundData::Data* selected = MainManager::instance->backGroundData->GetSelectData();
  if (!selected)
    return;
  for (engine::Image* image : images)
    if (image)
      image->picture = selected->SpriteFor(*image);
}

BackGroundManager* BackGroundManager::AttachTo(engine::Image* image) {
  auto* manager = image->node()->Add<BackGroundManager>();
  manager->images.push_back(image);
  return manager;
}

}  // namespace pairpath
