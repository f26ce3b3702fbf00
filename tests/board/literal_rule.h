#pragma once

// A second, plain reading of the connection rule: every walk is done cell by cell, nothing is
// precomputed. The library's results must equal these exactly.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "board/game_util.h"

namespace pairpath::literal {

int32_t WallCheck(const GameUtil& g, Posi origin, int d, int32_t type, bool& find);
std::array<Posi, 2> LineCheck(const GameUtil& g, Posi origin, Posi target, int32_t type,
                              const std::array<int, 2>& checkDire, bool& find);
std::optional<EraseSearchResult> IsErase(const GameUtil& g, Posi a, Posi b, int32_t type);
std::vector<EraseSearchResult> Search(const GameUtil& g, int32_t type);
std::vector<EraseSearchResult> SearchErasePosiAll(const GameUtil& g);
// Works on its own copy of the board (cells and lists as they stand, log included).
std::vector<EraseSearchResult> DifferenceSearch(GameUtil g, std::span<const Posi> erasePosi);

}  // namespace pairpath::literal
