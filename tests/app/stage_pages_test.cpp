/*
 * Checks the page arithmetic of the stage select without an app: plain integers go in, page
 * numbers and labels come out. Pages count from 0 in the functions and from 1 in the labels, with
 * 20 stages to a page.
 */
#include <gtest/gtest.h>

#include "app/stage_progress.h"

namespace pairpath::testing {
namespace {

TEST(StagePagesTest, PageCountsAndTheStagesOnTheLastPage) {
  const struct {
    int32_t length;
    int32_t pages;
    int32_t onLastPage;
    const char* firstLabel;
  } cases[] = {
      {825, 42, 5, "1 / 42"}, {53, 3, 13, "1 / 3"}, {379, 19, 19, "1 / 19"}, {20, 1, 20, "1 / 1"},
      {40, 2, 20, "1 / 2"},   {1, 1, 1, "1 / 1"},   {0, 1, 0, "1 / 1"},
  };
  for (const auto& c : cases) {
    // For 825 stages the last page is 41, which holds 825 - 820 = 5. An empty table still has page
    // 0.
    const int32_t last = LastPage(c.length, 20);
    EXPECT_EQ(last + 1, c.pages) << c.length;
    EXPECT_EQ(c.length - last * 20, c.onLastPage) << c.length;
    EXPECT_EQ(PageLabel(0, last), c.firstLabel) << c.length;
  }
  EXPECT_EQ(PageLabel(41, LastPage(825, 20)), "42 / 42");
}

TEST(StagePagesTest, TheOpeningPageHoldsTheFirstStageNotCleared) {
  // With 40 of 40 cleared, 40 / 20 would be page 2, one past the end, so the result is held at
  // page 1.
  const struct {
    int32_t cleared;
    int32_t length;
    int32_t page;
  } cases[] = {
      {0, 825, 0}, {19, 825, 0}, {20, 825, 1}, {825, 825, 41}, {53, 53, 2}, {40, 40, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OpeningPage(c.cleared, c.length, 20), c.page) << c.cleared << " of " << c.length;
}

TEST(StagePagesTest, PagingWrapsAroundAtBothEnds) {
  // With a single page, a step either way stays on page 0.
  const struct {
    int32_t tab;
    int32_t plus;
    int32_t last;
    int32_t expected;
  } cases[] = {
      {0, -1, 41, 41}, {41, 1, 41, 0}, {3, 1, 41, 4}, {3, -1, 41, 2}, {0, 1, 0, 0}, {0, -1, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WrapPage(c.tab, c.plus, c.last), c.expected) << c.tab << " + " << c.plus;
}

TEST(StagePagesTest, ProgressLabels) {
  EXPECT_EQ(ProgressLabel(12, 53), "12/53");
  EXPECT_EQ(ProgressLabel(0, 825), "0/825");
}

}  // namespace
}  // namespace pairpath::testing
