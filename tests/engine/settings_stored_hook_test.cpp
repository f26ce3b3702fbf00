// The browser build copies the data folder to the browser's storage from this hook, so it must
// come only once the changes are in the file, and not for flushes that stored nothing.
#include <gtest/gtest.h>

#include "engine/settings.h"
#include "test_support/temp_folder.h"

namespace pairpath::engine {
namespace {

std::filesystem::path file;
int calls = 0;
int valueSeenByHook = -1;

void ReadBack() {
  ++calls;
  Settings other(file);
  valueSeenByHook = other.GetInt("StageClearSaveMin0", -1);
}

TEST(SettingsStoredHook, RunsAfterEachFlushThatStoredChangesWithTheChangesOnDisk) {
  TempDataFolder dir;
  file = dir.Path() / "settings.sqlite3";
  calls = 0;
  Settings::OnStored(ReadBack);
  {
    Settings s(file);
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(calls, 0) << "nothing changed, nothing to copy";
    s.SetInt("StageClearSaveMin0", 4);
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(valueSeenByHook, 4);
    s.DeleteKey("StageClearSaveMin0");
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(valueSeenByHook, -1);
  }
  Settings::OnStored(nullptr);
  Settings s(file);
  s.SetInt("StageClearSaveMin0", 5);
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(calls, 2) << "a cleared hook is not called";
}

}  // namespace
}  // namespace pairpath::engine
