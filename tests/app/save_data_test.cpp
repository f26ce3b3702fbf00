/*
 * Pins down how SaveData turns game progress into integer keys of a settings store: the key names,
 * the values read when nothing is stored, and the writing to disk. Each case has a store file of
 * its own, handed to SaveData by pointer. Reopening that file shows what a restarted app would
 * find, apart from what this run holds in memory.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/save_data.h"
#include "engine/settings.h"
#include "stages/game_mode.h"
#include "test_support/temp_folder.h"

namespace pairpath::testing {
namespace {

namespace fs = std::filesystem;

// SaveData over a store file of its own, without an engine world.
class SaveDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = temp.Path();
    store = std::make_unique<engine::Settings>(dir / "settings.sqlite3");
    SaveData::SetStore(store.get());
    CurrentSelection() = {};
  }
  void TearDown() override {
    // SaveData holds only a plain pointer to the store, so it is detached before the store is
    // destroyed.
    SaveData::SetStore(nullptr);
    store.reset();
  }
  // What a restarted app would read: the file only, not this run's memory.
  int OnDisk(const std::string& key) {
    engine::Settings other(dir / "settings.sqlite3");
    // -1 stands for a missing key; no case here stores that value.
    return other.GetInt(key, -1);
  }

  TempFolder temp;
  fs::path dir;
  std::unique_ptr<engine::Settings> store;
};

TEST_F(SaveDataTest, StageKeysCarryTheModeWordAndThePlainIndex) {
  // Mode 0 puts Min into the key, mode 2 puts Block, and mode 1 adds nothing. The unknown mode 3
  // falls back to the plain form, so it shares its keys with the 8×8 mode.
  const struct {
    int mode;
    int32_t index;
    const char* key;
  } cases[] = {
      {0, 0, "StageClearSaveMin0"},     {1, 12, "StageClearSave12"}, {2, 3, "StageClearSaveBlock3"},
      {0, 824, "StageClearSaveMin824"}, {1, 53, "StageClearSave53"}, {3, 5, "StageClearSave5"},
  };
  for (const auto& c : cases) {
    CurrentSelection().gameMode = static_cast<GameMode>(c.mode);
    EXPECT_EQ(SaveData::StageKey(c.index), c.key);
    SaveData::SetStageState(c.index, StageState::AnswerClear);
    EXPECT_EQ(OnDisk(c.key), 2) << c.key;
  }
}

TEST_F(SaveDataTest, AStageStateBelongsToItsModeOnly) {
  CurrentSelection().gameMode = GameMode::normal88;
  SaveData::SetStageState(5, StageState::PerfectClear);
  EXPECT_EQ(SaveData::GetStageState(5), StageState::PerfectClear);
  for (GameMode other : {GameMode::normal66, GameMode::block77}) {
    CurrentSelection().gameMode = other;
    EXPECT_EQ(SaveData::GetStageState(5), StageState::Lock);
  }
}

TEST_F(SaveDataTest, AFreshInstallReadsTheAbsentValues) {
  for (int mode = 0; mode < kGameModeCount; ++mode) {
    CurrentSelection().gameMode = static_cast<GameMode>(mode);
    EXPECT_EQ(SaveData::GetStageState(0), StageState::Lock);
  }
  EXPECT_TRUE(SaveData::IsFirstTicket());
  EXPECT_TRUE(SaveData::IsFirstClear());
  EXPECT_EQ(SaveData::HaveTicket(), 0);
  EXPECT_EQ(SaveData::SelectHaveBackGround(), 0);
  EXPECT_FALSE(SaveData::GetHaveBackGround(0));
  // Reading an absent value does not store its default.
  EXPECT_FALSE(store->HasKey("FirstTicketSave"));
}

TEST_F(SaveDataTest, FirstTimeFlagsAreStoredInverted) {
  // The stored 1 means that the first time is over. A missing key reads like 0, so a fresh install
  // counts as the first time without anything being written.
  SaveData::SetIsFirstTicket(false);
  EXPECT_EQ(OnDisk("FirstTicketSave"), 1);
  EXPECT_FALSE(SaveData::IsFirstTicket());
  SaveData::SetIsFirstTicket(true);
  EXPECT_EQ(OnDisk("FirstTicketSave"), 0);
  EXPECT_TRUE(SaveData::IsFirstTicket());

  SaveData::SetIsFirstClear(false);
  EXPECT_EQ(OnDisk("FirstClearSave"), 1);
  EXPECT_FALSE(SaveData::IsFirstClear());
}

TEST_F(SaveDataTest, StoredValuesAreReadUnvalidated) {
  CurrentSelection().gameMode = GameMode::block77;
  store->SetInt("StageClearSaveBlock7", 9);
  store->SetInt("HaveBackGroundSave2", 2);
  store->SetInt("HaveBackGroundSave3", 1);
  // The 9 comes back as it was stored, so callers can meet a StageState without a name. For
  // backgrounds 1 counts as owned and 2 does not, so the check is not simply for nonzero.
  EXPECT_EQ(static_cast<int>(SaveData::GetStageState(7)), 9);
  EXPECT_FALSE(SaveData::GetHaveBackGround(2));
  EXPECT_TRUE(SaveData::GetHaveBackGround(3));
  // A string under an integer key reads as absent.
  store->SetString("HaveTicketSave", "lots");
  EXPECT_EQ(SaveData::HaveTicket(), 0);
}

TEST_F(SaveDataTest, EveryWriteIsOnDiskAtOnce) {
  const struct {
    const char* key;
    std::function<void()> write;
    int stored;
  } cases[] = {
      {"StageClearSaveMin4", [] { SaveData::SetStageState(4, StageState::Select); }, 1},
      {"HaveTicketSave", [] { SaveData::SetHaveTicket(30); }, 30},
      {"HaveBackGroundSave2", [] { SaveData::SetHaveBackGround(2, true); }, 1},
      {"HaveBackGroundSave0", [] { SaveData::SetHaveBackGround(0, false); }, 0},
      {"SelectHaveBackGroundSave", [] { SaveData::SetSelectHaveBackGround(4); }, 4},
      {"FirstClearSave", [] { SaveData::SetIsFirstClear(true); }, 0},
  };
  // No flush is called between a write and the reading of the file, so each setter has to flush by
  // itself.
  for (const auto& c : cases) {
    c.write();
    EXPECT_EQ(OnDisk(c.key), c.stored) << c.key;
  }
  EXPECT_EQ(SaveData::HaveTicket(), 30);
  EXPECT_TRUE(SaveData::GetHaveBackGround(2));
  EXPECT_EQ(SaveData::SelectHaveBackGround(), 4);
}

}  // namespace
}  // namespace pairpath::testing
