/*
 * Runs the stage generator and the answer writer in a temporary data folder, then judges them by
 * the files they leave, the counts they return and the errors they raise. Settings go into
 * CreateStageManager, Coro makes attempts until they are used up or the stop flag is set, and
 * StageData.txt is read back as a score line followed by its stage line. The answer tests go
 * through CreateAnswer and compare the saved file with a fresh search. The data path, the current
 * selection and the pending log are reached through static calls and outlive a manager, so tests
 * reset what they change.
 */
#include "stages/create_stage_manager.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <thread>
#include <tuple>

#include "stages/answer_text.h"
#include "stages/content_check.h"
#include "stages/parallel_for.h"
#include "stages/text_manager.h"
#include "temp_data_dir.h"

namespace pairpath {
namespace {

class GeneratorTest : public TempDataDirTest {
 protected:
  // CreateAnswer changes the current selection, so it is put back to its default here. The data
  // path needs no reset, because SetUp sets it again for the next test.
  void TearDown() override {
    TempDataDirTest::TearDown();
    CurrentSelection() = Selection{};
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the newline and adds no empty line after a final one, so "a\nb\n" gives two
    // lines and an empty text gives none.
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
};

TEST_F(GeneratorTest, ProgressLineFormat) {
  // The fifth value, 0, has no place in the progress text.
  EXPECT_EQ(CreateStageManager::ProgressText({3, 99, 12, 215.5f, 0}), "3 / 99 - i12 evo215.5");
}

TEST_F(GeneratorTest, NoAttemptsWritesNothing) {
  GeneratorSettings s;
  s.createMax = 0;
  std::atomic<bool> stop{false};
  EXPECT_EQ(CreateStageManager(s).Coro(stop, {}), 0);
  // No attempts must mean no file at all, not an empty one.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "StageData.txt"));
}

// With a threshold every board reaches, each attempt writes its first candidate at once.
TEST_F(GeneratorTest, EveryModeWritesScoreAndStagePairsThatKeepTheConventions) {
  for (GameMode mode : {GameMode::normal66, GameMode::normal88, GameMode::block77}) {
    SCOPED_TRACE(GetTypeTag(mode));
    // Removed before each mode, so the line count below covers this run alone.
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
    // Three attempts, each writing one score line and one stage line: 3 * 2 = 6.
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
  // Returns the file's lines sorted one by one, scores and stages mixed, so two runs compare equal
  // whichever attempt was written first.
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
  // Six attempts of two lines each. Without this check two empty files would also compare equal.
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(run(42, 3), first);
  // Shows that the seed really steers the boards, since a generator that ignored it would pass the
  // line above.
  EXPECT_NE(run(43, 1), first);
}

// Steps whose score cannot change the run's output are cut short; the output stays the same as
// when every step that could become the best is scored in full. A low node limit keeps the
// bound of the cut tight, and short walks put the last step, whose best nobody walks from, often
// in play.
TEST_F(GeneratorTest, CuttingStepsThatCannotMatterWritesTheSameBoards) {
  struct Case {
    GameMode mode;
    int32_t createMax, steps, allowV;
  };
  for (const Case c : {Case{GameMode::normal66, 40, 10, 60}, Case{GameMode::block77, 30, 10, 80},
                       Case{GameMode::normal88, 20, 8, 1}}) {
    SCOPED_TRACE(GetTypeTag(c.mode));
    // The count is returned with the whole file text, unsorted, so a pair that moved to another
    // place in the file would also count as a difference.
    auto run = [&](bool exactBest) {
      std::filesystem::remove(dir_ / "StageData.txt");
      GeneratorSettings s = GeneratorSettings::ForMode(c.mode);
      s.createMax = c.createMax;
      s.steps = c.steps;
      s.allowV = c.allowV;
      s.nodeLimit = 3000;
      s.exactBest = exactBest;
      s.seed = 11;
      std::atomic<bool> stop{false};
      const int32_t written = CreateStageManager(s).Coro(stop, {});
      return std::make_pair(written, TextManager::ReadText("/StageData.txt"));
    };
    const auto exact = run(true);
    // Guards the comparison below: with no boards written, both runs would agree without showing
    // anything.
    ASSERT_GE(exact.first, 2) << "too few boards written to compare";
    EXPECT_EQ(run(false), exact);
  }
}

// A walk that goes on from the best board needs every best exactly, below allowV too, except
// after its last step.
TEST_F(GeneratorTest, AWalkFromTheBestSeesTheSameBestsWhenStepsAreCut) {
  auto bests = [&](bool exactBest) {
    GeneratorSettings s = GeneratorSettings::ForMode(GameMode::normal88);
    s.createMax = 3;
    s.steps = 8;
    s.exactBest = exactBest;
    s.seed = 5;
    std::vector<std::tuple<int32_t, int32_t, float>> seen;
    std::atomic<bool> stop{false};
    CreateStageManager(s).Coro(stop, [&](const CreateStageManager::Progress& p) {
      // Leaves out the last step, whose best may differ when steps are cut. With 8 steps, i up to
      // 6 passes, which gives seven entries per attempt.
      if (p.i + 1 < s.steps)
        seen.emplace_back(p.createCount, p.i, p.bestEvo);
    });
    return seen;
  };
  const auto exact = bests(true);
  // Three attempts with seven recorded steps each, 21 in all.
  ASSERT_EQ(exact.size(), 3u * 7u);
  EXPECT_EQ(bests(false), exact);
}

// Boards are being written when the stop comes; every pair that made it out is whole.
TEST_F(GeneratorTest, StopEndsTheRunWithoutHalfPairs) {
  GeneratorSettings s;
  // Far more attempts than can finish before the stop, so the stop is what ends the run.
  s.createMax = 1000000;
  s.allowV = -1;  // every attempt writes its first board
  s.jobs = 3;
  std::atomic<bool> stop{false};
  std::thread stopper([&] {
    const auto file = dir_ / "StageData.txt";
    std::error_code ec;
    // For a missing file file_size sets ec and returns the largest value, which is not below 2000.
    // The test of ec keeps the loop waiting until the file exists.
    while (std::filesystem::file_size(file, ec) < 2000 || ec)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop = true;
  });
  const int32_t written = CreateStageManager(s).Coro(stop, {});
  stopper.join();
  const auto lines = Lines(TextManager::ReadText("/StageData.txt"));
  ASSERT_GE(written, 1);
  // The returned count and the file must agree. A torn pair, or a write that was not counted,
  // would break this equality.
  ASSERT_EQ(lines.size(), 2u * static_cast<size_t>(written)) << "every write reported, whole";
  for (size_t i = 0; i < lines.size(); i += 2) {
    EXPECT_NO_THROW(std::stof(lines[i])) << lines[i];
    EXPECT_TRUE(GameUtil(lines[i + 1]).IsFullBoard());
  }
}

TEST_F(GeneratorTest, AFailedSaveEndsTheRunWithItsReason) {
  // The blocker is saved while the data path is still a real folder. From the next line on the
  // path names a regular file, so no StageData.txt can be made below it.
  ASSERT_TRUE(TextManager::SaveText("/blocker", "x"));
  TextManager::SetDataPath(dir_ / "blocker");
  GeneratorSettings s;
  s.createMax = 1000000;  // a run that went on after the failure would not end in time
  s.allowV = -1;
  s.jobs = 2;
  std::atomic<bool> stop{false};
  // A plain try block is used so the message can be looked at: it must name the file that could
  // not be written.
  try {
    CreateStageManager(s).Coro(stop, {});
    ADD_FAILURE() << "the run reported success";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("StageData.txt"), std::string::npos) << e.what();
  }
}

TEST_F(GeneratorTest, AnEvaluationErrorIsReportedToItsOwnCaller) {
  // An older line goes in first, so the checks below can tell the new error from one that was
  // already pending.
  CreateStageManager::AddLog("an older line of another thread");
  std::string why;
  // A stage text that cannot be parsed gives an empty result and a reason, not an exception. The
  // second argument is the score to beat, and the lowest float rules nothing out.
  EXPECT_FALSE(CreateStageManager()
                   .RandomRvoSim("3|3|x", std::numeric_limits<float>::lowest(), &why)
                   .has_value());
  EXPECT_NE(why.find("RandomRvoSim"), std::string::npos) << why;
  EXPECT_EQ(CreateStageManager::PendingLog().back(), why);
  // Leaves no lines of this test in the pending log.
  CreateStageManager::DrainLog();
}

// Threads the system refuses to start leave the work to those that did: as root only a child
// that gave its rights up feels the process limit.
TEST_F(GeneratorTest, ThreadsThatCannotStartLeaveTheWorkToTheOthers) {
  // When started as root, the child goes on under another user id and must still be able to write
  // into this folder.
  std::filesystem::permissions(dir_, std::filesystem::perms::all);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child leaves through _exit on every path, so it never returns into the test program, where
  // TearDown would delete the folder under the parent. Codes 10 and 11 mean that the setup failed,
  // 1 and 2 that work was lost.
  if (pid == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
      _exit(10);
    // The child itself already uses up a limit of one, so further threads are refused.
    const rlimit one{1, 1};
    if (setrlimit(RLIMIT_NPROC, &one) != 0)
      _exit(11);
    std::atomic<int> calls{0};
    ParallelFor(50, 4, [&](size_t) { ++calls; });
    if (calls != 50)
      _exit(1);
    GeneratorSettings s;
    s.createMax = 4;
    s.allowV = -1;
    s.jobs = 3;
    std::atomic<bool> stop{false};
    _exit(CreateStageManager(s).Coro(stop, {}) == 4 ? 0 : 2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by a signal: " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: ParallelFor lost items, 2: the run lost attempts";
}

TEST_F(GeneratorTest, AnswersReplaceTheFileWithOneLinePerStageAndReplay) {
  // Height, width, then the cells row by row inside a border of zeros. The second stage is four
  // rows of five, with 3,4,3 above 4,5,5 inside.
  const std::vector<std::string> table{
      "4|4|0,0,0,0,0,1,1,0,0,2,2,0,0,0,0,0",
      "4|5|0,0,0,0,0,0,3,4,3,0,0,4,5,5,0,0,0,0,0,0",
  };
  CreateStageManager manager;
  ASSERT_TRUE(manager.CreateAnswer(GameMode::normal88, &table));
  EXPECT_EQ(CurrentSelection().gameMode, GameMode::normal88);
  ASSERT_TRUE(manager.CreateAnswer(GameMode::normal88, &table));
  const AnswerTable answers = ParseAnswerText(TextManager::ReadText("/AnswerDataB.txt"));
  ASSERT_EQ(answers.size(), 2u) << "a second run replaces the first set";
  for (size_t n = 0; n < table.size(); ++n) {
    EXPECT_EQ(CheckAnswerReplay(table[n], answers[n]), std::nullopt);
    // The saved answer must be the very order the search finds first, not just one that replays.
    EXPECT_EQ(FirstClearOrder(table[n]), answers[n]);
  }
}

TEST_F(GeneratorTest, LoadAnswerParsesAndFailsOnErrors) {
  EXPECT_THROW(CreateStageManager().LoadAnswer(), std::runtime_error) << "no file";
  const std::string good = R"({"origin":{"y":1,"x":1},"target":{"y":1,"x":2},"root":[]})";
  // The last argument false replaces the file instead of appending to it.
  ASSERT_TRUE(TextManager::SaveText("/AnswerData.txt", good + "\n" + good + "\n", false));
  EXPECT_EQ(CreateStageManager().LoadAnswer(), 2u);
  // The second line is JSON that breaks off, so one good line before it does not save the load.
  ASSERT_TRUE(TextManager::SaveText("/AnswerData.txt", good + "\n{\"origin\":\n", false));
  EXPECT_THROW(CreateStageManager().LoadAnswer(), AnswerFormatError);
}

TEST_F(GeneratorTest, UnclearableStageWritesNothing) {
  // Two kind-1 tiles walled in by kinds that never pair: no clear order.
  const std::vector<std::string> table{
      "4|4|0,0,0,0,0,1,1,0,0,2,2,0,0,0,0,0",
      "5|5|0,0,0,0,0,0,1,2,3,0,0,4,5,6,0,0,3,2,1,0,0,0,0,0,0",
  };
  CreateStageManager manager;
  EXPECT_THROW(manager.CreateAnswer(GameMode::normal66, &table), std::runtime_error);
  // The first stage can be cleared, yet its answer is not saved either: one failing stage keeps
  // the whole file from being written.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "AnswerDataM.txt"));
}

TEST_F(GeneratorTest, UnwritableDataFolderReportsFalse) {
  ASSERT_TRUE(TextManager::SaveText("/blocker", "x"));
  TextManager::SetDataPath(dir_ / "blocker");
  const std::vector<std::string> table{"4|4|0,0,0,0,0,1,1,0,0,2,2,0,0,0,0,0"};
  // A failed save comes back as false here, while a stage without a clear order throws, as the
  // test above shows.
  EXPECT_FALSE(CreateStageManager().CreateAnswer(GameMode::block77, &table));
  EXPECT_FALSE(TextManager::LastError().empty());
}

}  // namespace
}  // namespace pairpath
