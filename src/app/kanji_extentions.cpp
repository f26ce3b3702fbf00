/*
 * Spells a whole number in kanji numerals by cutting it into groups of four digits from the right.
 * FourDigits writes one group, and ToKansuuji puts the group's large unit and a space after each
 * group that is not zero. Traced through, 12034 gives "一万 二千三十四 ", while any number below 1 gives
 * "零".
 */
#include "app/kanji_extentions.h"

#include <stdexcept>

namespace pairpath {

const char* const KanjiExtentions::digit[10] = {"",   "一", "二", "三", "四",
                                                "五", "六", "七", "八", "九"};
const char* const KanjiExtentions::subUnit[4] = {"", "十", "百", "千"};
const char* const KanjiExtentions::unit[4] = {"", "万", "億", "兆"};

namespace {
std::string FourDigits(int64_t r) {
  std::string s;
  for (int p = 0; p < 4; ++p) {
    const int d = static_cast<int>(r % 10);
    if (d >= 1) {
      s = KanjiExtentions::subUnit[p] + s;
      // A one is left unwritten before 十, 百 and 千 but kept in the ones place: 1011 becomes "千十一".
      if (!(p > 0 && d == 1))
        s = KanjiExtentions::digit[d] + s;
    }
    r /= 10;
  }
  return s;
}
}  // namespace

std::string KanjiExtentions::ToKansuuji(int32_t n) {
  return ToKansuuji(static_cast<int64_t>(n));
}

std::string KanjiExtentions::ToKansuuji(int64_t n) {
  constexpr int64_t kMax = 9999'9999'9999'9999;
  // The table unit has four entries, so a fifth group of digits would index past its end.
  if (n > kMax)
    throw std::out_of_range("ToKansuuji: at most 16 digits");
  std::string result;
  if (n >= 1) {
    for (int g = 0;; ++g) {
      const int64_t r = n % 10000;
      const std::string part = FourDigits(r);
      if (r != 0)
        result = part + unit[g] + " " + result;
      else
        result = part + result;
      if (n <= 9999)
        break;
      n /= 10000;
    }
  }
  return result.empty() ? "零" : result;
}

}  // namespace pairpath
