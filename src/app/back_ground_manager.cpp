#include "app/back_ground_manager.h"

#include "app/back_ground_data.h"
#include "app/main_manager.h"

namespace pairpath {

void BackGroundManager::Awake() {
  UpdateLayout();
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
