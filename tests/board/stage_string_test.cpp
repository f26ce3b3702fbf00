/*
 * Pins how a board is read from and written to its stage string of rows, columns and cells, and
 * what is derived from the cells: kind lists, counts, hash and frame tests. Good strings must
 * survive a round trip; bad ones must throw StageFormatError with an exact message, which
 * RefusalOf fetches for comparison. The last tests build a board by size and SetCell, where the
 * lists exist or change only after CreateTypeSet is called.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board/game_util.h"
#include "example_board.h"
#include "random_boards.h"

namespace pairpath {
namespace {

using testing::kExampleStage;

// The message a stage string is refused with; a failure when it is not refused.
std::string RefusalOf(const char* stage) {
  try {
    GameUtil board(stage);
  } catch (const StageFormatError& e) {
    // Only this error type counts as a refusal; another exception leaves the helper and fails the
    // test.
    return e.what();
  }
  ADD_FAILURE() << "no error for " << stage;
  return {};
}

// Stage strings as the three modes store them: 8x8, 9x9 with blocks, 10x10.
const char* const kStages[] = {
    "8|8|0,0,0,0,0,0,0,0,0,23,12,29,33,35,23,0,0,8,25,22,12,9,3,0,0,6,17,6,33,25,3,0,0,17,29,10,"
    "33,22,8,0,0,7,25,32,25,7,8,0,0,10,35,32,8,33,9,0,0,0,0,0,0,0,0,0",
    "9|9|0,0,0,0,0,0,0,0,0,0,4,-1,7,7,2,9,1,0,0,4,5,-1,3,3,2,1,0,0,6,5,8,8,-1,9,6,0,0,11,12,12,"
    "11,10,10,-1,0,0,13,14,15,15,14,13,16,0,0,16,-1,17,18,18,17,19,0,0,19,20,20,21,21,22,22,0,0,"
    "0,0,0,0,0,0,0,0",
    "10|10|0,0,0,0,0,0,0,0,0,0,0,1,2,3,4,5,6,7,8,0,0,9,10,11,12,13,14,15,16,0,0,17,18,19,20,21,"
    "22,23,24,0,0,25,26,27,28,29,30,31,32,0,0,33,34,35,36,37,1,2,3,0,0,4,5,6,7,8,9,10,11,0,0,12,"
    "13,14,15,16,17,18,19,0,0,20,21,22,23,24,25,26,27,0,0,0,0,0,0,0,0,0,0,0",
};

TEST(StageStringTest, RoundTripForEachGridSize) {
  for (const char* stage : kStages) {
    const GameUtil board(stage);
    EXPECT_EQ(board.ToString(), stage);
    const GameUtil copy(board.ToString());
    EXPECT_EQ(copy.Size(), board.Size());
    // Holds because a newly read board has its lists in row-major order. After erases and undos
    // the text alone would not bring back the list order.
    EXPECT_EQ(copy.typeSet(), board.typeSet());
  }
  std::mt19937 rng(7);
  for (int32_t size : {8, 9, 10}) {
    const GameUtil board = testing::RandomBoard({.size = size, .blocks = size == 9 ? 5 : 0}, rng);
    EXPECT_EQ(GameUtil(board.ToString()).ToString(), board.ToString());
  }
}

TEST(StageStringTest, CellsAreReadRowMajor) {
  const GameUtil board("2|3|1,2,3,4,5,-1");
  // With three columns, index 3 is the first cell of row 1.
  EXPECT_EQ(board.Size(), Posi(2, 3));
  EXPECT_EQ(board.At(0, 2), 3);
  EXPECT_EQ(board.At(1, 0), 4);
  EXPECT_EQ(board.At(Posi(1, 2)), GameUtil::Block);
}

TEST(StageStringTest, ExtraItemsAndPartsAreIgnored) {
  // A 2x2 board takes four items. The "x" after them is not a number, yet it does no harm because
  // surplus items are not parsed.
  const GameUtil board("2|2|1,1,1,1,7,x|trailing|parts");
  EXPECT_EQ(board.ToString(), "2|2|1,1,1,1");
}

TEST(StageStringTest, LeadingZerosAndMinusZeroAreNumbers) {
  // Twenty digits with the value 1 must pass, so the limit is on the value and not on the length
  // of the text. Writing gives the plain form again: "-0" and "000" both come back as 0.
  EXPECT_EQ(GameUtil("002|2|00000000000000000001,-0,-1,000").ToString(), "2|2|1,0,-1,0");
}

TEST(StageStringTest, MalformedInputBuildsNoBoard) {
  struct Case {
    const char* stage;
    const char* why;
  };
  // In the last case 100000 times 100000 is 10000000000, more than 32 bits hold, so the needed
  // cell count must be worked out in a wider type.
  const Case cases[] = {
      {"", "no parts"},
      {"4|4", "two parts"},
      {"x|2|0,0,0,0", "row count not a number"},
      {"2|2.0|0,0,0,0", "column count not an integer"},
      {" 2|2|0,0,0,0", "space before a size"},
      {"+2|2|0,0,0,0", "plus sign"},
      {"0|2|", "no rows"},
      {"2|-2|0,0,0,0", "negative columns"},
      {"2|2|0,0,0", "too few cells"},
      {"2|2|0,0,,0", "empty cell item"},
      {"2|2|0,0,0,a", "cell not a number"},
      {"2|2|0,0,0,0x1", "cell with trailing text"},
      {"2|2|0,0,0,38", "cell above the last kind"},
      {"3|3|0,0,0,0,-2,0,0,0,0", "interior cell below Block"},
      {"2|2|0,99999999999,0,0", "cell out of 32-bit range"},
      {"99999999999|1|0", "size out of 32-bit range"},
      {"100000|100000|0", "huge size, few cells"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(GameUtil{std::string(c.stage)}, StageFormatError) << c.why << ": " << c.stage;
  }
}

// The whole message, for each kind of fault; a short cell list is told before a bad cell in it,
// and a cell is named by its index and its text.
TEST(StageStringTest, ErrorSaysWhatIsWrong) {
  // The table also fixes the order of checks: number of parts, sizes as numbers, sizes positive,
  // cell count, cell text, cell value. An empty cell part counts as one empty item, so "2|2|" is
  // short of cells while "1|1|" passes the count and fails on the text of cell 0. Text faults name
  // a cell by index, value faults by row and column.
  const std::pair<const char*, const char*> cases[] = {
      {"", "expected rows|columns|cells, found 1 part(s)"},
      {"x|y", "expected rows|columns|cells, found 2 part(s)"},
      {"x|2|0,0,0,0", "row count \"x\" is not a decimal integer"},
      {"|2|0", "row count \"\" is not a decimal integer"},
      {"2|2.0|0,0,0,0", "column count \"2.0\" is not a decimal integer"},
      {"2|99999999999|0", "column count \"99999999999\" is not a decimal integer"},
      {"0|2|", "size 0x2 is not positive"},
      {"2|-2|0,0,0,0", "size 2x-2 is not positive"},
      {"3|3|0,0,0,0,0,0,0,0", "8 cell(s) given, 3x3 needs 9"},
      {"2|2|0,a,0", "3 cell(s) given, 2x2 needs 4"},
      {"2|2|0,0|0,0", "2 cell(s) given, 2x2 needs 4"},
      {"2|2|", "1 cell(s) given, 2x2 needs 4"},
      {"100000|100000|0", "1 cell(s) given, 100000x100000 needs 10000000000"},
      {"1|1|", "cell 0 \"\" is not a decimal integer"},
      {"2|2|-,0,0,0", "cell 0 \"-\" is not a decimal integer"},
      {"2|2|0,,0,0", "cell 1 \"\" is not a decimal integer"},
      {"2|2|0,99999999999,0,0", "cell 1 \"99999999999\" is not a decimal integer"},
      {"2|2|0,0,0, 1", "cell 3 \" 1\" is not a decimal integer"},
      {"2|2|0,0,0,0x1,5", "cell 3 \"0x1\" is not a decimal integer"},
      {"2|2|0,0,0,+1|5", "cell 3 \"+1\" is not a decimal integer"},
      {"3|3|0,0,0,0,38,0,0,0,0", "cell 1:1 holds 38, outside -1..37"},
      // The edges of a 32-bit cell: read, then refused as a kind.
      {"1|1|2147483647", "cell 0:0 holds 2147483647, outside -1..37"},
      {"1|1|-2147483648", "cell 0:0 holds -2147483648, outside -1..37"},
      {"1|1|2147483648", "cell 0 \"2147483648\" is not a decimal integer"},
      {"1|1|-2147483649", "cell 0 \"-2147483649\" is not a decimal integer"},
      {"1|1|--1", "cell 0 \"--1\" is not a decimal integer"},
      {"1|2|1-,1", "cell 0 \"1-\" is not a decimal integer"},
      {"2147483648|1|0", "row count \"2147483648\" is not a decimal integer"},
  };
  for (const auto& [stage, message] : cases)
    EXPECT_EQ(RefusalOf(stage), message) << stage;
}

// An empty board of the given size as a stage string.
std::string EmptyStage(int32_t rows, int32_t columns) {
  std::string text = std::to_string(rows) + "|" + std::to_string(columns) + "|0";
  // Starts at 1 because the first cell is already in the text. The product is taken in 64 bits so
  // that large sizes do not overflow.
  for (int64_t i = 1; i < int64_t{rows} * columns; ++i)
    text += ",0";
  return text;
}

// A board a search could not get through (300x300 costs minutes per position) is refused, in
// either direction, read or made; the largest one is taken.
TEST(StageStringTest, BoardsLargerThanTheLimitAreRefused) {
  // The expected messages below spell out 33 and 32x32, so a new MaxSide means editing them as
  // well.
  constexpr int32_t kMax = GameUtil::MaxSide;
  EXPECT_EQ(GameUtil(EmptyStage(kMax, kMax)).Size(), Posi(kMax, kMax));
  EXPECT_EQ(GameUtil(Posi(kMax, kMax)).Size(), Posi(kMax, kMax));
  // The string has to hold every cell of the oversized board, since a short list would be refused
  // for its count before the limit is looked at. The temporary string behind c_str() lives until
  // the whole statement ends.
  EXPECT_EQ(RefusalOf(EmptyStage(kMax + 1, 3).c_str()),
            "size 33x3 is larger than a board can be (32x32)");
  EXPECT_EQ(RefusalOf(EmptyStage(1, 300).c_str()),
            "size 1x300 is larger than a board can be (32x32)");
  EXPECT_THROW(GameUtil(Posi(3, kMax + 1)), StageFormatError);
  EXPECT_THROW(GameUtil(Posi(300, 300)), StageFormatError);
}

// A play-area cell is named before a frame cell that comes earlier in row-major order.
TEST(StageStringTest, ABadCellIsNamedPlayAreaFirst) {
  // In the first string the 40 at 0:0 comes earlier, but -2 at 1:1 lies in the play area and is
  // named. The other two have their only fault on the frame, which shows that frame cells are
  // checked too.
  const std::pair<const char*, const char*> cases[] = {
      {"3|3|40,0,0,0,-2,0,0,0,0", "cell 1:1 holds -2"},
      {"3|3|0,0,0,0,0,0,0,-5,0", "cell 2:1 holds -5"},
      {"3|4|0,0,0,0,0,1,1,0,0,0,0,39", "cell 2:3 holds 39"},
  };
  for (const auto& [stage, message] : cases) {
    const std::string refusal = RefusalOf(stage);
    EXPECT_NE(refusal.find(message), std::string::npos) << refusal;
  }
}

TEST(StageStringTest, KindListsHoldInteriorCellsInRowMajorOrder) {
  // A tile of kind 2 on the frame belongs to no list.
  const GameUtil board("4|4|0,2,0,0,0,1,-1,0,0,0,1,0,0,0,0,0");
  // One list for each value from 0 to 37. Blocks, at -1, have none.
  ASSERT_EQ(board.typeSet().size(), 38u);
  EXPECT_EQ(board.typeSet()[0], (std::vector<Posi>{{2, 1}}));
  EXPECT_EQ(board.typeSet()[1], (std::vector<Posi>{{1, 1}, {2, 2}}));
  EXPECT_TRUE(board.typeSet()[2].empty());
  // Unlike the lists, the pair count takes in the frame, so the single 2 at 0:1 appears. Empty
  // cells and blocks get no entry.
  EXPECT_EQ(board.CreateCountPair(), (std::map<int32_t, int32_t>{{1, 2}, {2, 1}}));
}

TEST(StageStringTest, OneBlockAndNoTiles) {
  GameUtil board("4|4|0,0,0,0,0,-1,0,0,0,0,0,0,0,0,0,0");
  EXPECT_FALSE(board.IsFullBoard());
  for (int k = 1; k <= GameUtil::TypeLength; ++k)
    EXPECT_TRUE(board.typeSet()[k].empty());
  EXPECT_EQ(board.typeSet()[0].size(), 3u);  // the block is in no list
  EXPECT_EQ(board.GetAbleCount(), 1);
  EXPECT_TRUE(board.IsClear());
  EXPECT_TRUE(board.HasTypeSet());
}

TEST(StageStringTest, FullBoardCountsBlocksAsFilled) {
  // The zeros on the frame do not matter; only the four interior cells have to be filled.
  EXPECT_TRUE(GameUtil("4|4|0,0,0,0,0,-1,1,0,0,2,1,0,0,0,0,0").IsFullBoard());
  EXPECT_FALSE(GameUtil(kExampleStage).IsFullBoard());
}

TEST(StageStringTest, HashHasNoSeparators) {
  // Cells are joined without a mark between them, so 1, 12 and 11, 2 both give "112". Equal hashes
  // therefore do not prove equal boards.
  EXPECT_EQ(GameUtil("3|4|0,0,0,0,0,1,12,0,0,0,0,0").ToHash(), "112");
  EXPECT_EQ(GameUtil("3|4|0,0,0,0,0,11,2,0,0,0,0,0").ToHash(), "112");
  EXPECT_EQ(GameUtil("3|4|0,0,0,0,0,5,-1,0,0,0,0,0").ToHash(), "5-1");
  EXPECT_EQ(GameUtil("3|4|9,9,9,9,9,0,0,9,9,9,9,9").ToHash(), "00");  // frame left out
  // A 2x2 board is all frame and has no interior cell to add.
  EXPECT_EQ(GameUtil("2|2|1,1,1,1").ToHash(), "");
}

TEST(StageStringTest, FrameAndInside) {
  const GameUtil board(kExampleStage);
  for (Posi corner : {Posi(0, 0), Posi(0, 5), Posi(5, 0), Posi(5, 5)})
    EXPECT_TRUE(board.IsLimit(corner)) << corner.ToString();
  EXPECT_FALSE(board.IsLimit({1, 1}));
  EXPECT_TRUE(board.IsLimit({3, 5}));
  // Inside means within the grid, frame included, so a frame cell passes both this test and
  // IsLimit.
  EXPECT_TRUE(board.InsideBoard({5, 5}));
  EXPECT_FALSE(board.InsideBoard({6, 0}));
  EXPECT_FALSE(board.InsideBoard({0, -1}));
}

TEST(StageStringTest, DebugStringPadsToTwoDigits) {
  // The sign is not part of the two digits, so -1 takes three characters. Each cell is followed by
  // a space, the last of a row too.
  EXPECT_EQ(GameUtil("2|3|0,5,12,-1,37,0").DebugString(), "00 05 12 \n-01 37 00 \n");
}

TEST(StageStringTest, SizeConstructorMakesAnEmptyBoardWithoutLists) {
  GameUtil board(Posi(3, 4));
  EXPECT_EQ(board.ToString(), "3|4|0,0,0,0,0,0,0,0,0,0,0,0");
  EXPECT_FALSE(board.HasTypeSet());
  board.SetCell({1, 1}, 4);
  board.SetCell({1, 2}, 4);
  board.CreateTypeSet();
  EXPECT_EQ(board.typeSet()[4], (std::vector<Posi>{{1, 1}, {1, 2}}));
  // SetCell accepts 40 although the last kind is 37; the range is checked when the lists are
  // rebuilt.
  board.SetCell({1, 1}, 40);
  EXPECT_THROW(board.CreateTypeSet(), StageFormatError);
  // The rebuild must find the bad cell before it replaces anything. The kept list still names 1:1,
  // which no longer holds a 4.
  EXPECT_EQ(board.typeSet()[4].size(), 2u);  // the old lists stay when the rebuild fails
}

// The generator rebuilds the lists of one board after swaps that reordered them.
TEST(StageStringTest, RebuiltListsAreRowMajorAndHoldNothingOld) {
  GameUtil board("4|4|0,0,0,0,0,3,4,0,0,4,3,0,0,0,0,0");
  std::swap(board.TypeSetEntry(3)[0], board.TypeSetEntry(3)[1]);
  // A stale entry: 2:2 holds a 3. A rebuild that only appended or sorted would keep it in the list
  // of kind 4.
  board.TypeSetEntry(4).push_back({2, 2});
  board.SetCell({1, 1}, 4);
  board.SetCell({1, 2}, 3);
  // Reads the cells afresh: the swapped row 1 now holds 4, 3 and row 2 still holds 4, 3, so kind 3
  // is at 1:2 and 2:2 and kind 4 at 1:1 and 2:1.
  board.CreateTypeSet();
  EXPECT_EQ(board.typeSet()[3], (std::vector<Posi>{{1, 2}, {2, 2}}));
  EXPECT_EQ(board.typeSet()[4], (std::vector<Posi>{{1, 1}, {2, 1}}));
  EXPECT_EQ(board.typeSet().size(), static_cast<size_t>(GameUtil::TypeLength + 1));
  // The remaining lists must be empty, list 0 included, because all four interior cells hold
  // tiles.
  for (int32_t k = 0; k <= GameUtil::TypeLength; ++k) {
    if (k != 3 && k != 4) {
      EXPECT_TRUE(board.typeSet()[k].empty()) << k;
    }
  }
}

}  // namespace
}  // namespace pairpath
