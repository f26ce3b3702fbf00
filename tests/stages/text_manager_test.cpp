/*
 * Checks that TextManager saves, appends and reads files below its data path, and that failures
 * show in the return value and in LastError. The fixture points the data path at a fresh folder
 * before each test.
 */
#include "stages/text_manager.h"
#include "temp_data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace pairpath {
namespace {

using TextManagerTest = TempDataDirTest;

TEST_F(TextManagerTest, AppendCreatesThenAppends) {
  EXPECT_TRUE(TextManager::SaveText("/StageData.txt", "a\n"));
  EXPECT_TRUE(TextManager::SaveText("/StageData.txt", "b\n", true));
  EXPECT_EQ(TextManager::ReadText("/StageData.txt"), "a\nb\n");
}

TEST_F(TextManagerTest, ReplaceWhenNotAppending) {
  ASSERT_TRUE(TextManager::SaveText("/x.txt", "old text"));
  EXPECT_TRUE(TextManager::SaveText("/x.txt", "new", false));
  EXPECT_EQ(TextManager::ReadText("/x.txt"), "new");
}

TEST_F(TextManagerTest, MissingFileReadsEmptyAndSaysWhy) {
  // A missing file reads as an empty string, just as an empty file would, so the message is what
  // tells the reason.
  EXPECT_EQ(TextManager::ReadText("/AnswerData.txt"), "");
  EXPECT_NE(TextManager::LastError().find("AnswerData.txt"), std::string::npos);
}

TEST_F(TextManagerTest, UnwritableFolderReportsFalseWithMessage) {
  // A regular file where the data folder should be cannot hold files, even for root.
  const auto blocker = dir_ / "not-a-dir";
  // Has to be saved before the data path moves onto it, since nothing can be saved afterwards.
  ASSERT_TRUE(TextManager::SaveText("/not-a-dir", "x"));
  TextManager::SetDataPath(blocker);
  EXPECT_FALSE(TextManager::SaveText("/StageData.txt", "x"));
  EXPECT_NE(TextManager::LastError().find("StageData.txt"), std::string::npos);
}

TEST_F(TextManagerTest, PathsThatLeaveTheDataFolderAreRefused) {
  const auto outside = dir_.parent_path() / ("escaped-" + dir_.filename().string());
  // Seen from the data folder, this climbs one level and lands exactly on outside, so the exists
  // check below looks at the right place.
  const std::string up = "/../" + outside.filename().string();
  EXPECT_FALSE(TextManager::SaveText(up, "x"));
  EXPECT_NE(TextManager::LastError().find("not inside the data folder"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_EQ(TextManager::ReadText("/../../etc/hostname"), "");
}

}  // namespace
}  // namespace pairpath
