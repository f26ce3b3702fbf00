#pragma once

#include <cstdint>
#include <string>

namespace pairpath {

// Integers in Japanese kanji numerals: 1234 -> "千二百三十四 ", 12345 -> "一万 二千三百四十五 ".
class KanjiExtentions {
 public:
  static const char* const digit[10];
  static const char* const subUnit[4];
  static const char* const unit[4];

  static std::string ToKansuuji(int32_t n);
  // Up to 9999 9999 9999 9999; larger values throw std::out_of_range. 0 and below give "零".
  static std::string ToKansuuji(int64_t n);
};

}  // namespace pairpath
