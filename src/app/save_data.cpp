/*
 * Keeps the player's progress as integers under string keys in a settings store: stage states, the
 * ticket balance, owned and chosen backgrounds, and two first-time flags. Getters read the store
 * directly, while setters go through Write, which also flushes. Stage keys depend on the current
 * selection's game mode, so a caller must set the mode before reading or writing a stage.
 */
#include "app/save_data.h"

#include "engine/settings.h"
#include "engine/world.h"
#include "stages/game_mode.h"

namespace pairpath {

std::string SaveData::StageClearSave = "StageClearSave";
std::string SaveData::FirstTicketSave = "FirstTicketSave";
std::string SaveData::HaveTicketSave = "HaveTicketSave";
std::string SaveData::HaveBackGroundSave = "HaveBackGroundSave";
std::string SaveData::SelectHaveBackGroundSave = "SelectHaveBackGroundSave";
std::string SaveData::FirstClearSave = "FirstClearSave";

namespace {
engine::Settings* storeOverride = nullptr;
}

engine::Settings& SaveData::Store() {
  if (storeOverride)
    return *storeOverride;
  return engine::World::Current().GetSettings();
}

// The pointer is kept, not owned, so the store must outlive its use here; null goes back to the
// world's settings.
void SaveData::SetStore(engine::Settings* store) {
  storeOverride = store;
}

std::string SaveData::GetKey() {
  switch (CurrentSelection().gameMode) {
    case GameMode::normal66:
      return "Min";
    case GameMode::normal88:
      return "";
    case GameMode::block77:
      return "Block";
  }
  // Reached only by a value outside the three modes, which then shares the keys of normal88.
  return "";
}

// Stage 12 is StageClearSaveMin12 under normal66 and StageClearSave12 under normal88.
std::string SaveData::StageKey(int32_t num) {
  // Keys carry the plain decimal index; a negative one is nobody's stage but still has one key.
  return StageClearSave + GetKey() + std::to_string(num);
}

void SaveData::Write(const std::string& key, int32_t value) {
  engine::Settings& s = Store();
  s.SetInt(key, value);
  // A write the store cannot make now waits in its queue; the store tells of the trouble once.
  s.Flush();
}

StageState SaveData::GetStageState(int32_t num) {
  return static_cast<StageState>(Store().GetInt(StageKey(num), 0));
}

void SaveData::SetStageState(int32_t num, StageState value) {
  Write(StageKey(num), static_cast<int32_t>(value));
}

bool SaveData::IsFirstTicket() {
  // Stored inverted, so that a missing key counts as the first time: 0 or nothing reads as true, 1
  // as false.
  return Store().GetInt(FirstTicketSave, 0) == 0;
}

void SaveData::SetIsFirstTicket(bool value) {
  Write(FirstTicketSave, value ? 0 : 1);
}

int32_t SaveData::HaveTicket() {
  return Store().GetInt(HaveTicketSave, 0);
}

void SaveData::SetHaveTicket(int32_t value) {
  Write(HaveTicketSave, value);
}

bool SaveData::GetHaveBackGround(int32_t id) {
  return Store().GetInt(HaveBackGroundSave + std::to_string(id), 0) == 1;
}

void SaveData::SetHaveBackGround(int32_t id, bool value) {
  Write(HaveBackGroundSave + std::to_string(id), value ? 1 : 0);
}

int32_t SaveData::SelectHaveBackGround() {
  return Store().GetInt(SelectHaveBackGroundSave, 0);
}

void SaveData::SetSelectHaveBackGround(int32_t value) {
  Write(SelectHaveBackGroundSave, value);
}

bool SaveData::IsFirstClear() {
  return Store().GetInt(FirstClearSave, 0) == 0;
}

void SaveData::SetIsFirstClear(bool value) {
  Write(FirstClearSave, value ? 0 : 1);
}

}  // namespace pairpath
