/*
 * Checks stage content at three levels: a single stored path on a board, a whole answer replayed
 * on a stage string, and a stage string against the conventions of its game mode. The path check
 * returns a bool; the other two return an optional message in which nullopt means that nothing was
 * found. The failing cases look for a fragment of the message, so rewording one can break them.
 */
#include "stages/content_check.h"

#include <gtest/gtest.h>

#include "stages/stage_data.h"

namespace pairpath {
namespace {

// Kind 3 at (1,1), (2,4), (3,3), (4,2); kind 5 at (1,3), (3,1).
const std::string kExample =
    "6|6|0,0,0,0,0,0,0,3,0,5,0,0,0,0,0,0,3,0,0,5,0,3,0,0,0,0,3,0,0,0,0,0,0,0,0,0";

TEST(PathIsOpen, StoredPathsOnTheExampleBoard) {
  const GameUtil board(kExample);
  struct Case {
    const char* name;
    EraseSearchResult pair;
    bool open;
  };
  // Cells are (y, x). The end cells hold tiles, so only the bends and the cells between must be
  // empty. The first path goes down to (2,1) and right past (2,2) and (2,3), all empty; the second
  // runs along row 1 into the 5 at (1,3). Frame cells are empty and may be crossed.
  const Case cases[] = {
      {"one bend through empty corner", EraseSearchResult({1, 1}, {2, 4}, {Posi(2, 1)}), true},
      {"other corner, blocked by kind 5", EraseSearchResult({1, 1}, {2, 4}, {Posi(1, 4)}), false},
      {"two bends around", EraseSearchResult({1, 3}, {3, 1}, {Posi(1, 2), Posi(3, 2)}), true},
      {"straight through a tile", EraseSearchResult({1, 1}, {1, 5}, {}), false},
      {"diagonal link", EraseSearchResult({1, 1}, {2, 4}, {}), false},
      {"bend on a tile", EraseSearchResult({1, 1}, {3, 3}, {Posi(1, 3)}), false},
      {"two bends via the frame", EraseSearchResult({1, 1}, {2, 4}, {Posi(0, 1), Posi(0, 4)}),
       true},
      {"through the frame", EraseSearchResult({1, 1}, {1, 3}, {Posi(0, 1), Posi(0, 3)}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PathIsOpen(board, c.pair), c.open);
  }
}

TEST(AnswerReplay, ClearsOrNamesTheStep) {
  const std::string stage = "4|4|0,0,0,0,0,1,1,0,0,2,2,0,0,0,0,0";
  const AnswerSequence good{EraseSearchResult({1, 1}, {1, 2}, {}),
                            EraseSearchResult({2, 1}, {2, 2}, {})};
  EXPECT_EQ(CheckAnswerReplay(stage, good), std::nullopt);

  const AnswerSequence shortAnswer{good[0]};
  EXPECT_NE(CheckAnswerReplay(stage, shortAnswer)->find("tiles are left"), std::string::npos);

  // These two cells are neighbours, so nothing blocks the path and only the differing kinds can
  // fail the step.
  const AnswerSequence wrongKind{EraseSearchResult({1, 1}, {2, 1}, {})};
  EXPECT_NE(CheckAnswerReplay(stage, wrongKind)->find("step 1"), std::string::npos);

  // Step 1 empties both cells, so repeating the pair fails at step 2; steps are numbered from 1.
  const AnswerSequence twice{good[0], good[0]};
  EXPECT_NE(CheckAnswerReplay(stage, twice)->find("step 2"), std::string::npos);

  const AnswerSequence outside{EraseSearchResult({1, 1}, {9, 9}, {})};
  EXPECT_NE(CheckAnswerReplay(stage, outside)->find("outside"), std::string::npos);
}

TEST(StageConventions, BrokenStagesAreNamed) {
  const std::string good66 = StageData::MiniData().at(0);
  EXPECT_EQ(CheckStageConventions(GameMode::normal66, good66), std::nullopt);
  EXPECT_EQ(CheckStageConventions(GameMode::block77, StageData::BlockData().at(0)), std::nullopt);

  std::string frameTile = good66;
  frameTile.replace(frameTile.find("0,"), 1, "5");  // first frame cell
  std::string oddKind = good66;
  // Changing one tile leaves both kind 23 and kind 24 with an odd count while the number of cells
  // stays the same. The stage must contain ",23,", otherwise replace throws.
  oddKind.replace(oddKind.find(",23,"), 4, ",24,");  // one 23 becomes 24
  struct Case {
    GameMode mode;
    std::string stage;
    const char* why;
  };
  const Case cases[] = {
      {GameMode::normal88, good66, "grid"},
      {GameMode::normal66, frameTile, "frame"},
      {GameMode::normal66, oddKind, "odd"},
      {GameMode::normal66, "8|8|1,2", "cell"},
      {GameMode::block77, StageData::MiniData().at(0), "grid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const auto error = CheckStageConventions(c.mode, c.stage);
    // Has to stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(c.why), std::string::npos) << *error;
  }
}

}  // namespace
}  // namespace pairpath
