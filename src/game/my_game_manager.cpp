#include "game/my_game_manager.h"

namespace pairpath {

std::string MyGameManager::StageSource;
bool MyGameManager::AnswerMode = true;

}  // namespace pairpath
