#pragma once

#include <cstdint>
#include <string>

namespace pairpath {

namespace engine {
class Settings;
}

// Stored as its integer value. A read passes any other integer on unchanged.
enum class StageState : int32_t { Lock = 0, Select = 1, AnswerClear = 2, PerfectClear = 3 };

// The player's progress in the stored settings. No state of its own: every call reads or writes the
// store, and every write is flushed at once. The stage-state calls use the current game mode.
class SaveData {
 public:
  static std::string StageClearSave;
  static std::string FirstTicketSave;
  static std::string HaveTicketSave;
  static std::string HaveBackGroundSave;
  static std::string SelectHaveBackGroundSave;
  static std::string FirstClearSave;

  static StageState GetStageState(int32_t num);
  static void SetStageState(int32_t num, StageState value);

  // Stored inverted: 0 means the one-time ticket grant is still pending.
  static bool IsFirstTicket();
  static void SetIsFirstTicket(bool value);
  static int32_t HaveTicket();
  static void SetHaveTicket(int32_t value);
  static bool GetHaveBackGround(int32_t id);
  static void SetHaveBackGround(int32_t id, bool value);
  static int32_t SelectHaveBackGround();
  static void SetSelectHaveBackGround(int32_t value);
  // Stored inverted: 0 means no stage has been cleared on this install yet.
  static bool IsFirstClear();
  static void SetIsFirstClear(bool value);

  // The stage key of the current mode, e.g. "StageClearSaveMin0", "StageClearSave12".
  static std::string StageKey(int32_t num);

  // The store in use: the current world's settings unless one was set (the developer tool, tests).
  static engine::Settings& Store();
  static void SetStore(engine::Settings* store);

 private:
  static std::string GetKey();
  static void Write(const std::string& key, int32_t value);
};

}  // namespace pairpath
