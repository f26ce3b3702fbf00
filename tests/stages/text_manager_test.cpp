#include "stages/text_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace pairpath {
namespace {

class TextManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("pairpath-text-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    TextManager::SetDataPath(dir_);
  }
  void TearDown() override {
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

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
  EXPECT_EQ(TextManager::ReadText("/AnswerData.txt"), "");
  EXPECT_NE(TextManager::LastError().find("AnswerData.txt"), std::string::npos);
}

TEST_F(TextManagerTest, UnwritableFolderReportsFalseWithMessage) {
  // A regular file where the data folder should be cannot hold files, even for root.
  const auto blocker = dir_ / "not-a-dir";
  ASSERT_TRUE(TextManager::SaveText("/not-a-dir", "x"));
  TextManager::SetDataPath(blocker);
  EXPECT_FALSE(TextManager::SaveText("/StageData.txt", "x"));
  EXPECT_NE(TextManager::LastError().find("StageData.txt"), std::string::npos);
}

}  // namespace
}  // namespace pairpath
