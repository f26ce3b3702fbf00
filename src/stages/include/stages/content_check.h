#pragma once

#include <optional>
#include <string>

#include "board/game_util.h"
#include "stages/game_mode.h"
#include "stages/stage_data.h"

namespace pairpath {

// What every shipped stage of a mode must keep.
struct StageConventions {
  Posi grid;
  int minKinds;
  int maxKinds;
  int maxTilesPerKind;
  bool blocks;  // 7 or 9 blocks when true, none otherwise
};

StageConventions ConventionsOf(GameMode mode);

// The first convention the stage breaks, or nothing.
std::optional<std::string> CheckStageConventions(GameMode mode, const std::string& stage);

// True when the stored path joins the pair on this board: straight links, at most two bends,
// every cell strictly between the tiles empty.
bool PathIsOpen(const GameUtil& board, const EraseSearchResult& pair);

// Replays an answer from the stage's start; the first failing step, or nothing when it clears.
std::optional<std::string> CheckAnswerReplay(const std::string& stage,
                                             const AnswerSequence& answer);

}  // namespace pairpath
