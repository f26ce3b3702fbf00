/*
 * Looks into a running game from outside: finds the manager, a tile's node path, and a pair that
 * can or cannot be erased.
 */
#include "scenes/game_probe.h"

#include "engine/node.h"

namespace pairpath::scenes {

MyGameManager* FindGame(engine::World& world) {
  engine::Node* canvas = world.Find("Canvas");
  return canvas ? canvas->Get<MyGameManager>() : nullptr;
}

std::string TilePath(const MyGameManager& game, Posi p) {
  // The row is checked before its length is read, so a position off the board gives an empty path.
  if (p.y < 0 || p.x < 0 || p.y >= static_cast<int32_t>(game.blockObjes.size()) ||
      p.x >= static_cast<int32_t>(game.blockObjes[p.y].size()))
    return "";
  return game.blockObjes[p.y][p.x]->node()->Path();
}

std::optional<EraseSearchResult> FirstPair(const MyGameManager& game) {
  if (!game.gameUtil)
    return std::nullopt;
  const auto pairs = game.gameUtil->SearchErasePosiAll();
  if (pairs.empty())
    return std::nullopt;
  return pairs.front();
}

std::optional<std::pair<Posi, Posi>> BlockedPair(const MyGameManager& game) {
  if (!game.gameUtil || !game.gameUtil->HasTypeSet())
    return std::nullopt;
  const GameUtil& board = *game.gameUtil;
  // Kinds count from 1. Starting b after a tries each pair once: three tiles give (0,1), (0,2),
  // (1,2).
  for (int32_t k = 1; k <= GameUtil::TypeLength; ++k) {
    const auto& tiles = board.typeSet()[k];
    for (size_t a = 0; a < tiles.size(); ++a)
      for (size_t b = a + 1; b < tiles.size(); ++b)
        if (!board.IsErase(tiles[a], tiles[b], k))
          return std::pair{tiles[a], tiles[b]};
  }
  return std::nullopt;
}

}  // namespace pairpath::scenes
