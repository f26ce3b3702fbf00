#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/game_util.h"
#include "stages/game_mode.h"

namespace pairpath {

using AnswerSequence = std::vector<EraseSearchResult>;
using AnswerTable = std::vector<AnswerSequence>;

// The game's fixed content: the three stage tables and, once the app has loaded them, the answers.
class StageData {
 public:
  static const std::vector<std::string>& MiniData();
  static const std::vector<std::string>& BigData();
  static const std::vector<std::string>& BlockData();

  // The table of the current mode; nullptr for a value outside the modes.
  static const std::vector<std::string>* Data();
  static const std::vector<std::string>* Data(GameMode mode);

  // The answers of the current mode; nullptr until stored, or for a value outside the modes.
  // Answers given as a loader are made by it on the first ask.
  static const AnswerTable* AnswerData();
  // Stores the current mode's answers; does nothing for a value outside the modes.
  static void SetAnswerData(AnswerTable table);
  // Stores how to make the current mode's answers: parsing them all costs start-up time, and a
  // run seldom plays every mode.
  static void SetAnswerLoader(std::function<AnswerTable()> load);
  // The same for a given mode; does nothing for a value outside the modes.
  static void SetAnswerLoader(GameMode mode, std::function<AnswerTable()> load);
  static void ClearAnswerData();

  // One mode's answers, held by the stage context.
  struct AnswerSlotData {
    std::optional<AnswerTable> table;
    std::function<AnswerTable()> load;
  };

 private:
  static AnswerSlotData* AnswerSlot(GameMode mode);
};

// Splits a stage table text into its stage strings: one per line, blank lines and CR ignored.
std::vector<std::string> ParseStageTable(std::string_view text);

}  // namespace pairpath
