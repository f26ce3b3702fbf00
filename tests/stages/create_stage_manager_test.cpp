#include "stages/create_stage_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "stages/answer_text.h"
#include "stages/content_check.h"
#include "stages/text_manager.h"
#include "temp_data_dir.h"

namespace pairpath {
namespace {

class GeneratorTest : public TempDataDirTest {
 protected:
  void TearDown() override {
    TempDataDirTest::TearDown();
    CurrentSelection() = Selection{};
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
};

TEST_F(GeneratorTest, ProgressLineFormat) {
  EXPECT_EQ(CreateStageManager::ProgressText({3, 99, 12, 215.5f, 0}), "3 / 99 - i12 evo215.5");
}

TEST_F(GeneratorTest, NoAttemptsWritesNothing) {
  GeneratorSettings s;
  s.createMax = 0;
  std::atomic<bool> stop{false};
  EXPECT_EQ(CreateStageManager(s).Coro(stop, {}), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "StageData.txt"));
}

// With a threshold every board reaches, each attempt writes its first candidate at once.
TEST_F(GeneratorTest, EveryModeWritesScoreAndStagePairsThatKeepTheConventions) {
  for (GameMode mode : {GameMode::normal66, GameMode::normal88, GameMode::block77}) {
    SCOPED_TRACE(GetTypeTag(mode));
    std::filesystem::remove(dir_ / "StageData.txt");
    GeneratorSettings s = GeneratorSettings::ForMode(mode);
    s.createMax = 3;
    s.allowV = -1;
    s.jobs = 2;
    s.seed = 7;
    std::atomic<bool> stop{false};
    int progressCalls = 0;
    EXPECT_EQ(CreateStageManager(s).Coro(stop, [&](const auto&) { ++progressCalls; }), 3);
    EXPECT_EQ(progressCalls, 0) << "an attempt that reaches the threshold shows no progress";
    const auto lines = Lines(TextManager::ReadText("/StageData.txt"));
    ASSERT_EQ(lines.size(), 6u);
    for (size_t i = 0; i < lines.size(); i += 2) {
      EXPECT_GE(std::stof(lines[i]), -1.0f);
      GameUtil board(lines[i + 1]);
      EXPECT_TRUE(board.IsFullBoard());
      EXPECT_EQ(board.Size(), ConventionsOf(mode).grid);
    }
  }
}

TEST_F(GeneratorTest, SameSeedSameBoardsWhateverTheThreadCount) {
  auto run = [&](uint64_t seed, int32_t jobs) {
    std::filesystem::remove(dir_ / "StageData.txt");
    GeneratorSettings s = GeneratorSettings::ForMode(GameMode::block77);
    s.createMax = 6;
    s.allowV = -1;
    s.seed = seed;
    s.jobs = jobs;
    std::atomic<bool> stop{false};
    CreateStageManager(s).Coro(stop, {});
    auto lines = Lines(TextManager::ReadText("/StageData.txt"));
    std::sort(lines.begin(), lines.end());  // threads finish in any order
    return lines;
  };
  const auto first = run(42, 1);
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(run(42, 3), first);
  EXPECT_NE(run(43, 1), first);
}

TEST_F(GeneratorTest, StopEndsTheRunWithoutHalfPairs) {
  GeneratorSettings s;
  s.createMax = 1000000;
  s.allowV = 1000000;  // never reached: the run only ends by the stop
  std::atomic<bool> stop{false};
  int steps = 0;
  CreateStageManager(s).Coro(stop, [&](const auto&) {
    if (++steps == 5)
      stop = true;
  });
  EXPECT_FALSE(std::filesystem::exists(dir_ / "StageData.txt"));
}

TEST_F(GeneratorTest, AnswersAppendOneLinePerStageAndReplay) {
  const std::vector<std::string> table{
      "4|4|0,0,0,0,0,1,1,0,0,2,2,0,0,0,0,0",
      "4|5|0,0,0,0,0,0,3,4,3,0,0,4,5,5,0,0,0,0,0,0",
  };
  CreateStageManager manager;
  ASSERT_TRUE(manager.CreateAnswer(GameMode::normal88, &table));
  EXPECT_EQ(CurrentSelection().gameMode, GameMode::normal88);
  ASSERT_TRUE(manager.CreateAnswer(GameMode::normal88, &table));
  const AnswerTable answers = ParseAnswerText(TextManager::ReadText("/AnswerDataB.txt"));
  ASSERT_EQ(answers.size(), 4u) << "a second run appends a second set";
  for (size_t n = 0; n < table.size(); ++n) {
    EXPECT_EQ(CheckAnswerReplay(table[n], answers[n]), std::nullopt);
    EXPECT_EQ(answers[n], answers[n + 2]);
    EXPECT_EQ(FirstClearOrder(table[n]), answers[n]);
  }
}

TEST_F(GeneratorTest, UnclearableStageWritesNothing) {
  // Two kind-1 tiles walled in by kinds that never pair: no clear order.
  const std::vector<std::string> table{
      "4|4|0,0,0,0,0,1,1,0,0,2,2,0,0,0,0,0",
      "5|5|0,0,0,0,0,0,1,2,3,0,0,4,5,6,0,0,3,2,1,0,0,0,0,0,0",
  };
  CreateStageManager manager;
  EXPECT_THROW(manager.CreateAnswer(GameMode::normal66, &table), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "AnswerDataM.txt"));
}

TEST_F(GeneratorTest, UnwritableDataFolderReportsFalse) {
  ASSERT_TRUE(TextManager::SaveText("/blocker", "x"));
  TextManager::SetDataPath(dir_ / "blocker");
  const std::vector<std::string> table{"4|4|0,0,0,0,0,1,1,0,0,2,2,0,0,0,0,0"};
  EXPECT_FALSE(CreateStageManager().CreateAnswer(GameMode::block77, &table));
  EXPECT_FALSE(TextManager::LastError().empty());
}

}  // namespace
}  // namespace pairpath
