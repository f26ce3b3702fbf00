#pragma once

#include "engine/node.h"
#include "game/my_game_manager.h"
#include "scenes/game_layout.h"

namespace pairpath::scenes {

// The game screen's panels (help, no-erase, give-up confirmation, search busy and result, clear
// banner, reward, review), each with a visible close control; Esc and the back key close the
// topmost one.
void AddGamePanels(engine::Node* canvas, MyGameManager* manager, const BoardLayout& layout);

}  // namespace pairpath::scenes
