/*
 * Checks which stage table and which answers belong to the selected mode, and when answers are
 * stored, loaded, replaced or dropped. Each test writes CurrentSelection().gameMode and then calls
 * StageData, whose answer calls act on the mode selected at that moment. Answers and selection
 * outlive a test, so the fixture clears both afterwards.
 */
#include "stages/stage_data.h"

#include <gtest/gtest.h>

namespace pairpath {
namespace {

class StageDataTest : public ::testing::Test {
 protected:
  void TearDown() override {
    StageData::ClearAnswerData();
    CurrentSelection() = Selection{};
  }
};

TEST_F(StageDataTest, TypeTags) {
  EXPECT_EQ(GetTypeTag(GameMode::normal66), "M");
  EXPECT_EQ(GetTypeTag(GameMode::normal88), "B");
  EXPECT_EQ(GetTypeTag(GameMode::block77), "S");
  // Values outside the three modes give an empty tag instead of failing.
  EXPECT_EQ(GetTypeTag(static_cast<GameMode>(3)), "");
  EXPECT_EQ(GetTypeTag(static_cast<GameMode>(-1)), "");
}

TEST_F(StageDataTest, DataFollowsTheCurrentMode) {
  CurrentSelection().gameMode = GameMode::normal66;
  EXPECT_EQ(StageData::Data(), &StageData::MiniData());
  CurrentSelection().gameMode = GameMode::normal88;
  EXPECT_EQ(StageData::Data(), &StageData::BigData());
  CurrentSelection().gameMode = GameMode::block77;
  EXPECT_EQ(StageData::Data(), &StageData::BlockData());
  CurrentSelection().gameMode = static_cast<GameMode>(7);
  // An unknown mode gives a null pointer, not some default table, so callers have to test for it.
  EXPECT_EQ(StageData::Data(), nullptr);
}

TEST_F(StageDataTest, ShippedFirstStagesAreTheFixedRows) {
  ASSERT_FALSE(StageData::MiniData().empty());
  // rfind with start position 0 can match at the beginning alone, so this is a prefix test.
  EXPECT_EQ(StageData::MiniData()[0].rfind("8|8|0,0,0,0,0,0,0,0,0,23,12,29,33,35,23,", 0), 0u);
  ASSERT_FALSE(StageData::BlockData().empty());
  EXPECT_EQ(StageData::BlockData()[0].rfind("9|9|0,0,0,0,0,0,0,0,0,0,24,17,22,21,36,", 0), 0u);
}

TEST_F(StageDataTest, AnswerDataIsPerModeAndIgnoresOtherValues) {
  const AnswerTable a{{EraseSearchResult({1, 1}, {1, 2}, {})}};
  CurrentSelection().gameMode = GameMode::normal88;
  EXPECT_EQ(StageData::AnswerData(), nullptr);
  StageData::SetAnswerData(a);
  ASSERT_NE(StageData::AnswerData(), nullptr);
  EXPECT_EQ(*StageData::AnswerData(), a);

  CurrentSelection().gameMode = GameMode::normal66;
  EXPECT_EQ(StageData::AnswerData(), nullptr);
  CurrentSelection().gameMode = static_cast<GameMode>(5);
  // Storing under an unknown mode is ignored. The last check below shows that it did not touch the
  // table stored for normal88 either.
  StageData::SetAnswerData(a);
  EXPECT_EQ(StageData::AnswerData(), nullptr);
  CurrentSelection().gameMode = GameMode::normal88;
  EXPECT_EQ(*StageData::AnswerData(), a);
}

TEST_F(StageDataTest, ALoaderRunsOnTheFirstAskOnlyAndAStoredTableReplacesIt) {
  const AnswerTable a{{EraseSearchResult({1, 1}, {1, 2}, {})}};
  const AnswerTable b{{EraseSearchResult({2, 1}, {2, 2}, {})}};
  int runs = 0;
  CurrentSelection().gameMode = GameMode::block77;
  // The loader belongs to block77, the mode selected now, and must not run until that mode's
  // answers are asked for.
  StageData::SetAnswerLoader([&] {
    ++runs;
    return a;
  });
  CurrentSelection().gameMode = GameMode::normal66;
  EXPECT_EQ(StageData::AnswerData(), nullptr) << "another mode's loader is not this mode's";
  CurrentSelection().gameMode = GameMode::block77;
  EXPECT_EQ(runs, 0);
  ASSERT_NE(StageData::AnswerData(), nullptr);
  EXPECT_EQ(*StageData::AnswerData(), a);
  // The second ask is served from the table the first one loaded, so runs stays at 1.
  EXPECT_EQ(*StageData::AnswerData(), a);
  EXPECT_EQ(runs, 1);

  StageData::SetAnswerLoader([&] {
    ++runs;
    return a;
  });
  StageData::SetAnswerData(b);
  EXPECT_EQ(*StageData::AnswerData(), b);
  EXPECT_EQ(runs, 1) << "a stored table drops the loader";
  StageData::SetAnswerLoader([&] {
    ++runs;
    return a;
  });
  // Clearing also drops a loader that has not run yet: the next ask gives null and the count does
  // not move.
  StageData::ClearAnswerData();
  EXPECT_EQ(StageData::AnswerData(), nullptr);
  EXPECT_EQ(runs, 1);
}

TEST_F(StageDataTest, TableTextParsing) {
  // Covers a carriage return before the newline and an empty line, neither of which may reach the
  // table.
  const auto stages = ParseStageTable("4|4|a\r\n\n4|4|b\n");
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages[0], "4|4|a");
  EXPECT_EQ(stages[1], "4|4|b");
}

}  // namespace
}  // namespace pairpath
