/*
 * Parses each embedded stage table once, on first use, and keeps the answers in per-mode slots of
 * the stage context in place. A slot holds a finished table, a loader that can make one, or
 * neither; asking for the answers turns a loader into a table. One mutex guards the slots, so
 * stores, clears and the first load take turns.
 */
#include "stages/stage_data.h"

#include <mutex>

#include "stages/embedded_content.h"
#include "stages/stage_context.h"

namespace pairpath {

std::vector<std::string> ParseStageTable(std::string_view text) {
  std::vector<std::string> stages;
  size_t start = 0;
  // Moving one past each feed ends the loop even when the last line has none: for "ab\r\n\ncd" (7
  // characters) start goes 0, 4, 5, 8 and the result is "ab", "cd".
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

StageData::AnswerSlotData* StageData::AnswerSlot(GameMode mode) {
  const auto index = static_cast<int32_t>(mode);
  if (index < 0 || index >= kGameModeCount)
    return nullptr;
  return &CurrentStageContext().answers[static_cast<size_t>(index)];
}

namespace {
std::mutex& AnswerMutex() {
  static std::mutex m;
  return m;
}
}  // namespace

const AnswerTable* StageData::AnswerData() {
  std::lock_guard lock(AnswerMutex());
  auto* slot = AnswerSlot(CurrentSelection().gameMode);
  if (!slot)
    return nullptr;
  // The loader runs with the mutex held, so it must not call back into the answer functions. If it
  // throws, it stays in the slot and the next ask tries again.
  if (!slot->table && slot->load) {
    slot->table = slot->load();
    slot->load = nullptr;
  }
  // The pointer is used after the lock is released, so it holds only until this slot is stored to
  // or cleared.
  return slot->table ? &*slot->table : nullptr;
}

void StageData::SetAnswerData(AnswerTable table) {
  std::lock_guard lock(AnswerMutex());
  if (auto* slot = AnswerSlot(CurrentSelection().gameMode)) {
    slot->table = std::move(table);
    slot->load = nullptr;
  }
}

void StageData::SetAnswerLoader(std::function<AnswerTable()> load) {
  // Takes no lock here: the overload locks the same non-recursive mutex.
  SetAnswerLoader(CurrentSelection().gameMode, std::move(load));
}

void StageData::SetAnswerLoader(GameMode mode, std::function<AnswerTable()> load) {
  std::lock_guard lock(AnswerMutex());
  if (auto* slot = AnswerSlot(mode)) {
    // An old table must go, since AnswerData() would return it and never reach the new loader.
    slot->table = std::nullopt;
    slot->load = std::move(load);
  }
}

void StageData::ClearAnswerData() {
  std::lock_guard lock(AnswerMutex());
  for (int m = 0; m < kGameModeCount; ++m)
    *AnswerSlot(static_cast<GameMode>(m)) = {};
}

}  // namespace pairpath
