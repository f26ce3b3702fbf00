#pragma once

#include <optional>
#include <string>
#include <utility>

#include "board/game_util.h"
#include "engine/world.h"
#include "game/my_game_manager.h"

namespace pairpath::scenes {

// Reading the game screen as a player would see it, for the tour and the tests.
MyGameManager* FindGame(engine::World& world);
// The path of the tile view at p, for tapping it; empty when there is none.
std::string TilePath(const MyGameManager& game, Posi p);
// The first pair that can be erased now.
std::optional<EraseSearchResult> FirstPair(const MyGameManager& game);
// Two tiles of one kind that no path joins now.
std::optional<std::pair<Posi, Posi>> BlockedPair(const MyGameManager& game);

}  // namespace pairpath::scenes
