// Pins what the search gives on a fixed set of boards, in both forms: every count, the first
// clear order and a digest of everything else (every recorded sequence with its bend points,
// the memo, the board, lists and log left behind). Any change of search order, pruning or
// random draws fails here, also one that the transcription would share.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <ostream>

#include "test_boards.h"

namespace pairpath::testing {
namespace {

// Expected outcome of one search. The cases below fill it by position, and Actual prints its
// values in this same order, so a field that is moved or added has to change in all three places.
struct Pinned {
  int32_t counter = 0;
  int64_t clearCount = 0;
  int64_t nonClearCount = 0;
  // Number of recorded sequences, which can be far below clearCount: a memo hit adds its stored
  // counts without recording any sequence.
  size_t clearRoot = 0;
  size_t nonClearRoot = 0;
  size_t memo = 0;
  const char* firstClear = "";
  uint64_t digest = 0;
};

// One board with its expected outcome in each form. The board is a function so that it is built
// when the test runs; lambdas without captures convert to this pointer type.
struct PinnedCase {
  const char* name;
  GameUtil (*board)();
  Pinned single;
  Pinned recursive;
};

// Seeds the generator immediately before drawing, so a board depends on its own seed and not on
// which cases ran earlier. The size includes the empty border: {8, 8} has a 6x6 play area.
GameUtil Random(Posi size, int32_t blocks, uint64_t seed) {
  CreateStageUtil::Seed(seed);
  return CreateStageUtil::CreateRandomFullBoard(size, true, blocks);
}

// A part-played 8x8 stage (the generator's self-test board).
GameUtil PartPlayed88() {
  // Ten rows of ten cells, zero being empty. The 58 tiles make 29 pairs, which is also the number
  // of erases in the pinned first clear order.
  return GameUtil(
      "10|10|0,0,0,0,0,0,0,0,0,0,0,6,23,13,8,6,33,0,22,0,0,29,29,25,19,2,14,5,10,0,0,26,19,34,"
      "23,21,25,37,2,0,0,0,34,13,15,22,12,9,0,0,0,2,4,5,2,24,0,9,10,0,0,0,12,14,21,35,15,33,18,"
      "0,0,8,35,24,4,18,32,32,30,0,0,37,26,35,30,36,36,0,35,0,0,0,0,0,0,0,0,0,0,0");
}

// Formats an outcome as a Pinned initializer, so that the text of a failure can be set against the
// table, or put into it after an intended change of results.
std::string Actual(const Outcome& o) {
  return fmt::format("{{{}, {}, {}, {}, {}, {}, \"{}\", 0x{:016x}ull}}", o.counter, o.clearCount,
                     o.nonClearCount, o.clearRoot.size(), o.nonClearRoot.size(), o.memo.size(),
                     o.clearRoot.empty() ? "" : SequenceText(o.clearRoot.front()), Digest(o));
}

// Uses EXPECT throughout so that one run shows every field that differs; the trace adds the full
// actual outcome to each failure.
void ExpectPinned(const Outcome& o, const Pinned& want) {
  SCOPED_TRACE("actual " + Actual(o));
  EXPECT_EQ(o.counter, want.counter);
  EXPECT_EQ(o.clearCount, want.clearCount);
  EXPECT_EQ(o.nonClearCount, want.nonClearCount);
  EXPECT_EQ(o.clearRoot.size(), want.clearRoot);
  EXPECT_EQ(o.nonClearRoot.size(), want.nonClearRoot);
  EXPECT_EQ(o.memo.size(), want.memo);
  // A search without a clear order compares as the empty text, which is also the default of
  // firstClear. The other side is a std::string, so contents are compared and not pointers.
  EXPECT_EQ(o.clearRoot.empty() ? "" : SequenceText(o.clearRoot.front()), want.firstClear);
  EXPECT_EQ(Digest(o), want.digest);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PinnedCase. Without it, a parameter would be printed as raw bytes.
void PrintTo(const PinnedCase& c, std::ostream* os) {
  *os << c.name;
}

class PinnedSearch : public ::testing::TestWithParam<PinnedCase> {};

TEST_P(PinnedSearch, BothFormsGiveThePinnedResults) {
  const PinnedCase& c = GetParam();
  // Built once and const, so both forms start from the same position.
  const GameUtil board = c.board();
  SCOPED_TRACE(board.ToString());
  {
    SCOPED_TRACE("single");
    ExpectPinned(RunLibrary(board, Form::kSingle), c.single);
  }
  {
    SCOPED_TRACE("recursive");
    ExpectPinned(RunLibrary(board, Form::kRecursive), c.recursive);
  }
}

// Each case but Full88AtNodeLimit finishes within the limits and pins the same values for both
// forms. An intended change of results therefore has to be entered twice per board.
const PinnedCase kCases[] = {
    {"PartPlayed88",
     PartPlayed88,
     {5, 2, 2, 2, 2, 32,
      "1:121:5 4:705:7 2:825:8 2:102:2 7:607:7 8:508:6 7:828:4 6:817:5 6:518:3 5:527:3 "
      "7:228:8 3:815:4 2:725:3 4:426:6 1:824:5 5:227:4 3:516:4 1:626:7 2:515:1 1:427:1 "
      "4:626:2 2:626:3 3:728:1 1:324:3 3:118:2 1:223:4 2:323:6 3:314:2 2:413:2",
      0xff7e9a3a7f04f713ull},
     {5, 2, 2, 2, 2, 32,
      "1:121:5 4:705:7 2:825:8 2:102:2 7:607:7 8:508:6 7:828:4 6:817:5 6:518:3 5:527:3 7:228:8 "
      "3:815:4 2:725:3 4:426:6 1:824:5 5:227:4 3:516:4 1:626:7 2:515:1 1:427:1 4:626:2 2:626:3 "
      "3:728:1 1:324:3 3:118:2 1:223:4 2:323:6 3:314:2 2:413:2",
      0xff7e9a3a7f04f713ull}},
    {"Full66",
     [] {
       // A full 6x6 area without dead ends. Its 36 tiles take 18 erases, and only 45 sequences are
       // recorded for 49939 counted clear orders.
       return Random({8, 8}, 0, 21);
     },
     {3471, 49939, 0, 45, 0, 976,
      "5:306:3 1:221:6 3:303:4 3:504:5 2:505:5 1:524:3 2:316:2 2:424:2 2:126:1 1:126:4 4:425:6 "
      "4:615:2 3:126:5 1:312:2 1:425:1 3:606:6 2:613:2 4:115:4",
      0x0006aeb99a72e564ull},
     {3471, 49939, 0, 45, 0, 976,
      "5:306:3 1:221:6 3:303:4 3:504:5 2:505:5 1:524:3 2:316:2 2:424:2 2:126:1 1:126:4 4:425:6 "
      "4:615:2 3:126:5 1:312:2 1:425:1 3:606:6 2:613:2 4:115:4",
      0x0006aeb99a72e564ull}},
    {"Full66WithDeadEnds",
     [] {
       // The same size with a seed that does run into dead ends: 1120 counted, 13 of them recorded
       // as sequences.
       return Random({8, 8}, 0, 30);
     },
     {1490, 18980, 1120, 53, 13, 621,
      "1:624:6 1:123:1 6:326:6 2:203:2 2:314:2 3:325:1 5:616:5 3:625:3 2:122:6 5:405:5 1:524:1 "
      "1:326:1 4:415:2 2:524:3 3:414:5 3:516:2 1:201:4 2:406:4",
      0xdeebe4e87f8da8f8ull},
     {1490, 18980, 1120, 53, 13, 621,
      "1:624:6 1:123:1 6:326:6 2:203:2 2:314:2 3:325:1 5:616:5 3:625:3 2:122:6 5:405:5 1:524:1 "
      "1:326:1 4:415:2 2:524:3 3:414:5 3:516:2 1:201:4 2:406:4",
      0xdeebe4e87f8da8f8ull}},
    {"Full88",
     [] {
       // A large search that still finishes: 76239 nodes stay below the limit of 100000, and 890
       // recorded clear orders below that of 1000.
       return Random({10, 10}, 0, 28);
     },
     {76239, 231653159, 23121484, 890, 164, 26127,
      "8:428:7 1:701:8 3:604:6 1:121:4 2:613:5 4:704:8 1:625:7 1:523:7 3:415:6 7:428:6 6:428:1 "
      "7:128:3 7:628:2 6:627:2 6:527:7 6:306:7 5:516:8 5:327:5 2:716:2 4:517:3 4:328:5 3:826:1 "
      "5:423:3 4:128:8 1:324:4 4:225:8 2:525:1 3:227:8 2:222:4 2:125:2 2:813:1 1:212:3",
      0xfeb697e59f9e9f39ull},
     {76239, 231653159, 23121484, 890, 164, 26127,
      "8:428:7 1:701:8 3:604:6 1:121:4 2:613:5 4:704:8 1:625:7 1:523:7 3:415:6 7:428:6 6:428:1 "
      "7:128:3 7:628:2 6:627:2 6:527:7 6:306:7 5:516:8 5:327:5 2:716:2 4:517:3 4:328:5 3:826:1 "
      "5:423:3 4:128:8 1:324:4 4:225:8 2:525:1 3:227:8 2:222:4 2:125:2 2:813:1 1:212:3",
      0xfeb697e59f9e9f39ull}},
    {"Full88AtNodeLimit",
     [] {
       // The one case where the forms differ. The single form stops at node 100000, while the
       // recursive form returns through its open levels, whose further candidates are refused but
       // still counted, giving 100051. Those levels also store their partial counts on the way
       // out, which gives 16 more memo entries.
       return Random({10, 10}, 0, 8);
     },
     {100000, 205277860, 0, 927, 0, 31790,
      "3:203:3 2:825:8 1:812:7 2:613:7 2:313:4 1:313:1 6:307:3 7:808:8 4:504:6 3:514:7 4:815:5 "
      "3:615:7 5:206:2 2:513:8 1:506:5 4:417:5 6:618:5 6:728:6 5:427:7 1:425:3 4:317:2 5:126:8 "
      "4:128:3 5:627:1 1:728:2 6:128:7 2:228:4 1:212:1 1:614:2 6:407:4 1:112:4 7:618:1",
      0x00f60e5ceb61bb28ull},
     {100051, 205277860, 0, 927, 0, 31806,
      "3:203:3 2:825:8 1:812:7 2:613:7 2:313:4 1:313:1 6:307:3 7:808:8 4:504:6 3:514:7 4:815:5 "
      "3:615:7 5:206:2 2:513:8 1:506:5 4:417:5 6:618:5 6:728:6 5:427:7 1:425:3 4:317:2 5:126:8 "
      "4:128:3 5:627:1 1:728:2 6:128:7 2:228:4 1:212:1 1:614:2 6:407:4 1:112:4 7:618:1",
      0xd07d698f0db16a8bull}},
    {"Block77FourPairs",
     [] {
       // The first clear order has 20 erases, so 40 of the 49 inner cells hold tiles. Dead ends
       // dominate here, with 15074 against 2841 clear orders.
       return Random({9, 9}, 4, 11);
     },
     {2301, 2841, 15074, 25, 130, 1172,
      "4:305:3 3:315:2 6:207:2 4:217:1 4:727:7 1:727:6 1:122:7 1:523:7 1:225:7 2:222:5 2:126:7 "
      "6:624:6 2:327:3 4:127:4 2:626:5 5:427:5 4:406:4 4:526:1 3:111:3 1:402:4",
      0x60bd1c828bad3be2ull},
     {2301, 2841, 15074, 25, 130, 1172,
      "4:305:3 3:315:2 6:207:2 4:217:1 4:727:7 1:727:6 1:122:7 1:523:7 1:225:7 2:222:5 2:126:7 "
      "6:624:6 2:327:3 4:127:4 2:626:5 5:427:5 4:406:4 4:526:1 3:111:3 1:402:4",
      0x60bd1c828bad3be2ull}},
    {"Block77ThreePairs",
     [] {
       // One pair of tiles more than the case above: 21 erases in the first clear order.
       return Random({9, 9}, 3, 4);
     },
     {1070, 17558, 19238, 50, 57, 667,
      "5:127:1 1:127:2 1:321:5 6:106:2 1:226:3 5:307:3 4:316:4 3:504:5 7:427:6 2:514:4 4:215:5 "
      "3:125:2 2:625:6 4:104:6 3:223:6 2:126:6 2:723:4 2:413:3 3:715:4 2:215:7 2:327:7",
      0x06833e3a726b496eull},
     {1070, 17558, 19238, 50, 57, 667,
      "5:127:1 1:127:2 1:321:5 6:106:2 1:226:3 5:307:3 4:316:4 3:504:5 7:427:6 2:514:4 4:215:5 "
      "3:125:2 2:625:6 4:104:6 3:223:6 2:126:6 2:723:4 2:413:3 3:715:4 2:215:7 2:327:7",
      0x06833e3a726b496eull}},
    // Kind lists out of row-major order after undos.
    {"Played66WithUndos",
     [] {
       // Five erases with two undone leave 15 of the 18 pairs. An undo puts its tiles back at the
       // end of their kind's list, which changes the order in which pairs are listed and tried.
       return PartErasedBoard({8, 8}, 0, 3, 5, 2);
     },
     {49, 43, 0, 17, 0, 61,
      "5:126:5 1:112:2 3:303:4 3:203:5 2:325:2 2:424:5 1:614:2 4:316:2 4:115:3 3:115:4 2:516:3 "
      "3:626:4 2:615:5 4:605:6 4:416:6",
      0x4667e2a04917c26eull},
     {49, 43, 0, 17, 0, 61,
      "5:126:5 1:112:2 3:303:4 3:203:5 2:325:2 2:424:5 1:614:2 4:316:2 4:115:3 3:115:4 2:516:3 "
      "3:626:4 2:615:5 4:605:6 4:416:6",
      0x4667e2a04917c26eull}},
    {"Played77WithUndos",
     [] {
       // The same on a board with blocks: eight erases with one undone leave 13 of 20 pairs.
       return PartErasedBoard({9, 9}, 4, 4, 8, 1);
     },
     {143, 85, 160, 18, 34, 153,
      "4:517:6 2:602:7 1:323:7 1:124:7 2:126:7 7:714:3 3:123:3 3:227:1 2:213:4 1:213:5 2:526:3 "
      "3:627:4 1:527:2",
      0xb6f015f886316881ull},
     {143, 85, 160, 18, 34, 153,
      "4:517:6 2:602:7 1:323:7 1:124:7 2:126:7 7:714:3 3:123:3 3:227:1 2:213:4 1:213:5 2:526:3 "
      "3:627:4 1:527:2",
      0xb6f015f886316881ull}},
};

// The case name becomes the end of the test name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Boards, PinnedSearch, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pairpath::testing
