// A step scored against the best so far: the same score whenever it is higher, and never a
// higher one than the step really has, on every mode's boards.
#include <gtest/gtest.h>

#include "solver/create_stage_util.h"
#include "stages/create_stage_manager.h"
#include "stages/stage_data.h"

namespace pairpath {
namespace {

TEST(ScoreCut, ScoresAboveTheBestAreExactAndOthersStayBelow) {
  int cut = 0;
  int kept = 0;
  for (GameMode mode : {GameMode::normal66, GameMode::normal88, GameMode::block77}) {
    CreateStageManager manager(GeneratorSettings::ForMode(mode));
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      CreateStageUtil::Seed(seed);
      const std::string start =
          CreateStageUtil::CreateRandomFullBoard(mode == GameMode::normal66   ? Posi(8, 8)
                                                 : mode == GameMode::normal88 ? Posi(10, 10)
                                                                              : Posi(9, 9),
                                                 true, mode == GameMode::block77 ? 3 : 0)
              .ToString();
      CreateStageUtil::Seed(seed * 31);
      const auto exact = manager.RandomRvoSim(start);
      ASSERT_TRUE(exact);
      for (float toBeat : {-1.0f, 0.5f, 2.0f, 10.0f, 50.0f, 300.0f, exact->evo, exact->evo - 1}) {
        CreateStageUtil::Seed(seed * 31);
        const auto scored = manager.RandomRvoSim(start, toBeat);
        ASSERT_TRUE(scored);
        // The same board comes back whatever the score.
        EXPECT_EQ(scored->gameUtil.ToString(), exact->gameUtil.ToString());
        if (exact->evo > toBeat) {
          EXPECT_EQ(scored->evo, exact->evo) << "seed " << seed << " to beat " << toBeat;
          ++kept;
        } else {
          EXPECT_LE(scored->evo, toBeat) << "seed " << seed << " to beat " << toBeat;
          cut += scored->evo != exact->evo;
        }
      }
    }
  }
  // Both sides are exercised.
  EXPECT_GE(cut, 3);
  EXPECT_GT(kept, 10);
}

// The tables keep no scores, so a shipped stage's score is read back from its string: it must be
// the one the generator gave the board it wrote.
TEST(StageScore, AStageStringScoresWhatTheGeneratorGaveItsBoard) {
  for (GameMode mode : {GameMode::normal66, GameMode::normal88, GameMode::block77}) {
    CreateStageManager manager(GeneratorSettings::ForMode(mode));
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      CreateStageUtil::Seed(seed);
      const std::string start =
          CreateStageUtil::CreateRandomFullBoard(mode == GameMode::normal66   ? Posi(8, 8)
                                                 : mode == GameMode::normal88 ? Posi(10, 10)
                                                                              : Posi(9, 9),
                                                 true, mode == GameMode::block77 ? 3 : 0)
              .ToString();
      const auto scored = manager.RandomRvoSim(start);
      ASSERT_TRUE(scored);
      EXPECT_EQ(manager.StageScore(scored->gameUtil.ToString()), scored->evo) << "seed " << seed;
    }
  }
  // The hardest 8x8 stage, as the content notes give its score.
  const CreateStageManager big(GeneratorSettings::ForMode(GameMode::normal88));
  EXPECT_FLOAT_EQ(big.StageScore(StageData::BigData().back()), 3675.64f);
  EXPECT_THROW(big.StageScore("2|2|1"), std::exception);
}

}  // namespace
}  // namespace pairpath
