#pragma once

#include "engine/node.h"
#include "engine/scene_manager.h"

namespace pairpath::scenes {

// The screens of the app, from the boot scene to the game.
void BuildAppBoot(engine::Node* root);
void BuildTitle(engine::Node* root);
void BuildStageTypeSelect(engine::Node* root);
void BuildStageSelect(engine::Node* root);
void BuildGame(engine::Node* root);
void BuildShop(engine::Node* root);
// The game screen playing itself, for frame measuring (not part of the app's flow).
void BuildGameBench(engine::Node* root);

// Registers them: the boot scene at build index 0, the others by name.
void RegisterAppScenes(engine::SceneManager& scenes);

}  // namespace pairpath::scenes
