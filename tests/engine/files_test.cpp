/*
 * Checks that text files are written, replaced, appended to and read back inside a temporary data
 * folder, and that paths climbing out of it are refused.
 */
#include <gtest/gtest.h>

#include "engine/files.h"
#include "test_support/temp_folder.h"

namespace pairpath::engine {
namespace {

TEST(FilesTest, WritesAndReadsWholeFilesInTheDataFolder) {
  TempDataFolder dir;
  EXPECT_EQ(Files::DataDir(), dir.Path());
  ASSERT_TRUE(Files::WriteText("/StageData.txt", "1|2|3\n"));
  EXPECT_EQ(Files::ReadText("StageData.txt"), "1|2|3\n");
  ASSERT_TRUE(Files::WriteText("/StageData.txt", "new"));
  EXPECT_EQ(Files::ReadText("/StageData.txt"), "new") << "replaced as a whole";
  ASSERT_TRUE(Files::AppendText("/StageData.txt", "+more"));
  EXPECT_EQ(Files::ReadText("/StageData.txt"), "new+more");
  EXPECT_FALSE(Files::ReadText("/Missing.txt").has_value());
}

TEST(FilesTest, RefusesPathsThatLeaveTheFolder) {
  TempDataFolder dir;
  for (const char* p : {"../x.txt", "/a/../../x.txt", "", "/", "a/../../b"}) {
    EXPECT_FALSE(Files::Resolve(p).has_value()) << p;
    EXPECT_FALSE(Files::WriteText(p, "x")) << p;
  }
  // What counts is where the path ends: this one comes back to b.txt inside the folder, while
  // "a/../../b" ends one level above it.
  EXPECT_TRUE(Files::Resolve("a/../b.txt").has_value());
}

}  // namespace
}  // namespace pairpath::engine
