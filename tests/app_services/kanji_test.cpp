/*
 * Checks the conversion of integers to Japanese numerals through tables of values, including zero
 * and negatives, the 32-bit overload and the upper limit.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/kanji_extentions.h"

namespace pairpath {
namespace {

TEST(KanjiTest, Numerals) {
  struct Case {
    int64_t n;
    const char* text;
  };
  // Digits go in groups of four, each followed by a space; a group of zeros is left out, so
  // 100010000 gives 一億 一万. A leading 一 is dropped before 千, 百 and 十 but kept before 万, 億 and 兆.
  const Case cases[] = {
      {0, "零"},
      {-1, "零"},
      {-123456789012LL, "零"},
      {5, "五 "},
      {10, "十 "},
      {11, "十一 "},
      {20, "二十 "},
      {100, "百 "},
      {1001, "千一 "},
      {1234, "千二百三十四 "},
      {2000, "二千 "},
      {9999, "九千九百九十九 "},
      {10000, "一万 "},
      {10001, "一万 一 "},
      {12345, "一万 二千三百四十五 "},
      {100000000, "一億 "},
      {100010000, "一億 一万 "},
      {1000000000000LL, "一兆 "},
      {9999999999999999LL, "九千九百九十九兆 九千九百九十九億 九千九百九十九万 九千九百九十九 "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KanjiExtentions::ToKansuuji(c.n), c.text) << c.n;
}

TEST(KanjiTest, The32BitOverloadAgrees) {
  for (int32_t n : {0, -5, 7, 10000, 2147483647})
    EXPECT_EQ(KanjiExtentions::ToKansuuji(n), KanjiExtentions::ToKansuuji(static_cast<int64_t>(n)));
  // The largest int32_t splits into 21, 4748 and 3647.
  EXPECT_EQ(KanjiExtentions::ToKansuuji(2147483647), "二十一億 四千七百四十八万 三千六百四十七 ");
}

TEST(KanjiTest, ValuesPastSixteenDigitsAreRefused) {
  // This is 10^16, one more than the largest value in the table above.
  EXPECT_THROW(KanjiExtentions::ToKansuuji(int64_t{10000000000000000LL}), std::out_of_range);
}

}  // namespace
}  // namespace pairpath
