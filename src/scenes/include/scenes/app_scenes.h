#pragma once

#include "engine/node.h"
#include "engine/scene_manager.h"

namespace pairpath::scenes {

// The screens of the app, from the boot scene to the game.
void BuildAppBoot(engine::Node* root);
void BuildTitle(engine::Node* root);
void BuildStageTypeSelect(engine::Node* root);
void BuildStageSelect(engine::Node* root);
void BuildGamePlaceholder(engine::Node* root);
void BuildShop(engine::Node* root);

// Registers them: the boot scene at build index 0, the others by name.
void RegisterAppScenes(engine::SceneManager& scenes);

}  // namespace pairpath::scenes
