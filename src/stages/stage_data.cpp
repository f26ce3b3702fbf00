#include "stages/stage_data.h"

#include "stages/embedded_content.h"

namespace pairpath {

std::vector<std::string> ParseStageTable(std::string_view text) {
  std::vector<std::string> stages;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (!line.empty())
      stages.emplace_back(line);
    start = end + 1;
  }
  return stages;
}

const std::vector<std::string>& StageData::MiniData() {
  static const auto table = ParseStageTable(EmbeddedStageTable(GameMode::normal66));
  return table;
}

const std::vector<std::string>& StageData::BigData() {
  static const auto table = ParseStageTable(EmbeddedStageTable(GameMode::normal88));
  return table;
}

const std::vector<std::string>& StageData::BlockData() {
  static const auto table = ParseStageTable(EmbeddedStageTable(GameMode::block77));
  return table;
}

const std::vector<std::string>* StageData::Data(GameMode mode) {
  switch (mode) {
    case GameMode::normal66:
      return &MiniData();
    case GameMode::normal88:
      return &BigData();
    case GameMode::block77:
      return &BlockData();
  }
  return nullptr;
}

const std::vector<std::string>* StageData::Data() {
  return Data(CurrentSelection().gameMode);
}

std::optional<AnswerTable>* StageData::AnswerSlot(GameMode mode) {
  static std::optional<AnswerTable> big, min, block;
  switch (mode) {
    case GameMode::normal66:
      return &min;
    case GameMode::normal88:
      return &big;
    case GameMode::block77:
      return &block;
  }
  return nullptr;
}

const AnswerTable* StageData::AnswerData() {
  auto* slot = AnswerSlot(CurrentSelection().gameMode);
  return slot && *slot ? &**slot : nullptr;
}

void StageData::SetAnswerData(AnswerTable table) {
  if (auto* slot = AnswerSlot(CurrentSelection().gameMode))
    *slot = std::move(table);
}

void StageData::ClearAnswerData() {
  for (int m = 0; m < kGameModeCount; ++m)
    *AnswerSlot(static_cast<GameMode>(m)) = std::nullopt;
}

}  // namespace pairpath
