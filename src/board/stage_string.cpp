// Building a board from its stage string and writing it back.
#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <cstdint>

#include "board/game_util.h"

namespace pairpath {

namespace {

// The text up to the next sep (or the end), and the rest after it.
struct Field {
  std::string_view text;
  bool last;  // no sep after it
};
Field TakeField(std::string_view& rest, char sep) {
  const size_t at = rest.find(sep);
  if (at == std::string_view::npos) {
    const std::string_view text = rest;
    rest = {};
    return {text, true};
  }
  const std::string_view text = rest.substr(0, at);
  rest.remove_prefix(at + 1);
  return {text, false};
}

// A decimal integer read as std::from_chars reads one: an optional '-' and one digit or more,
// within int32_t. Returns one past its last digit, or nullptr when there is none or it does not
// fit. Written out, as the library's costs a call and more checks than the parse per cell.
inline const char* ReadInteger(const char* at, const char* end, int32_t& value) {
  const bool negative = at != end && *at == '-';
  const char* const digits = at + negative;
  const char* p = digits;
  int64_t magnitude = 0;
  for (; p != end && *p >= '0' && *p <= '9'; ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > int64_t{INT32_MAX} + 1)
      return nullptr;
  }
  const int64_t v = negative ? -magnitude : magnitude;
  if (p == digits || v > INT32_MAX)
    return nullptr;
  value = static_cast<int32_t>(v);
  return p;
}

bool TryParseInteger(std::string_view text, int32_t& value) {
  const char* last = text.data() + text.size();
  const char* next = ReadInteger(text.data(), last, value);
  return next != nullptr && next == last;
}

[[noreturn]] void NotAnInteger(std::string_view text, std::string_view what) {
  throw StageFormatError(fmt::format("{} \"{}\" is not a decimal integer", what, text));
}

int32_t ParseInteger(std::string_view text, std::string_view what) {
  int32_t value = 0;
  if (!TryParseInteger(text, value))
    NotAnInteger(text, what);
  return value;
}

void RefuseOversize(int32_t rows, int32_t columns) {
  if (rows > GameUtil::MaxSide || columns > GameUtil::MaxSide) {
    throw StageFormatError(fmt::format("size {}x{} is larger than a board can be ({}x{})", rows,
                                       columns, GameUtil::MaxSide, GameUtil::MaxSide));
  }
}

}  // namespace

// Read in place, without a list of the parts: boards are copied through their stage strings
// all the time.
GameUtil::GameUtil(std::string_view data) {
  std::string_view rest = data;
  const Field rowText = TakeField(rest, dataSplit);
  const Field columnText = rowText.last ? Field{{}, true} : TakeField(rest, dataSplit);
  if (columnText.last) {
    throw StageFormatError(
        fmt::format("expected rows|columns|cells, found {} part(s)", rowText.last ? 1 : 2));
  }
  const int32_t rows = ParseInteger(rowText.text, "row count");
  const int32_t columns = ParseInteger(columnText.text, "column count");
  if (rows <= 0 || columns <= 0) {
    throw StageFormatError(fmt::format("size {}x{} is not positive", rows, columns));
  }
  const std::string_view items = TakeField(rest, dataSplit).text;
  const int64_t needed = int64_t{rows} * columns;
  // Counted first: a list too short is told as such whatever its cells hold, and nothing is
  // allocated for a size the text cannot fill.
  const int64_t given = std::count(items.begin(), items.end(), boardSplit) + 1;
  if (given < needed) {
    throw StageFormatError(
        fmt::format("{} cell(s) given, {}x{} needs {}", given, rows, columns, needed));
  }
  RefuseOversize(rows, columns);
  size_ = Posi(rows, columns);
  cells_.resize(static_cast<size_t>(needed));
  const char* at = items.data();
  const char* const end = at + items.size();
  for (int64_t i = 0; i < needed; ++i) {
    // Read in place; a cell is good when its number ends where the item does.
    const char* next = ReadInteger(at, end, cells_[i]);
    if (next == nullptr || (next != end && *next != boardSplit)) {
      const std::string_view item(at, static_cast<size_t>(std::find(at, end, boardSplit) - at));
      NotAnInteger(item, fmt::format("cell {}", i));
    }
    at = next == end ? end : next + 1;
  }
  CreateTypeSet();
}

GameUtil::GameUtil(Posi size) : size_(size) {
  if (size.y <= 0 || size.x <= 0) {
    throw StageFormatError(fmt::format("board size {}x{} is not positive", size.y, size.x));
  }
  RefuseOversize(size.y, size.x);
  cells_.assign(static_cast<size_t>(size.y) * size.x, Empty);
}

void GameUtil::CreateTypeSet() {
  // Every cell is checked before a list changes, so a bad board keeps the lists it had. The
  // message names the first bad play-area cell, else the first bad frame cell.
  const auto legal = [](int32_t v) { return v >= Block && v <= TypeLength; };
  if (!std::all_of(cells_.begin(), cells_.end(), legal)) {
    auto bad = [&](int32_t y, int32_t x) {
      return StageFormatError(
          fmt::format("cell {}:{} holds {}, outside -1..{}", y, x, At(y, x), TypeLength));
    };
    for (int32_t y = 1; y < size_.y - 1; ++y) {
      for (int32_t x = 1; x < size_.x - 1; ++x) {
        if (!legal(At(y, x)))
          throw bad(y, x);
      }
    }
    for (int32_t y = 0; y < size_.y; ++y) {
      for (int32_t x = 0; x < size_.x; ++x) {
        if (!legal(At(y, x)))
          throw bad(y, x);
      }
    }
  }
  // Each list gets its room at once. The generator rebuilds the lists of one board many
  // times: the old lists keep theirs.
  std::array<int32_t, TypeLength + 1> counts{};
  for (int32_t y = 1; y < size_.y - 1; ++y) {
    for (int32_t x = 1; x < size_.x - 1; ++x) {
      const int32_t v = At(y, x);
      if (v != Block)
        ++counts[v];
    }
  }
  typeSet_.resize(TypeLength + 1);
  for (int32_t k = 0; k <= TypeLength; ++k) {
    typeSet_[k].clear();
    typeSet_[k].reserve(counts[k]);
  }
  for (int32_t y = 1; y < size_.y - 1; ++y) {
    for (int32_t x = 1; x < size_.x - 1; ++x) {
      const int32_t v = At(y, x);
      if (v != Block)
        typeSet_[v].emplace_back(y, x);
    }
  }
}

std::string GameUtil::ToString() const {
  std::string out = fmt::format("{}{}{}{}", size_.y, dataSplit, size_.x, dataSplit);
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (i)
      out += boardSplit;
    out += std::to_string(cells_[i]);
  }
  return out;
}

std::string GameUtil::ToHash() const {
  // The solver keys every visited position by this text: one allocation, no temporaries.
  std::string out;
  if (size_.y < 3 || size_.x < 3)
    return out;
  out.reserve(static_cast<size_t>(size_.y - 2) * static_cast<size_t>(size_.x - 2) * 2);
  char digits[12];
  for (int32_t y = 1; y < size_.y - 1; ++y) {
    const int32_t* row = cells_.data() + static_cast<size_t>(y) * size_.x;
    for (int32_t x = 1; x < size_.x - 1; ++x) {
      const int32_t v = row[x];
      if (v >= 0 && v < 10) {
        out.push_back(static_cast<char>('0' + v));
      } else {
        const auto written = std::to_chars(digits, digits + sizeof digits, v);
        out.append(digits, written.ptr);
      }
    }
  }
  return out;
}

std::string GameUtil::DebugString() const {
  std::string out;
  for (int32_t y = 0; y < size_.y; ++y) {
    for (int32_t x = 0; x < size_.x; ++x) {
      const int32_t v = At(y, x);
      out += fmt::format("{}{:02d} ", v < 0 ? "-" : "", v < 0 ? -int64_t{v} : int64_t{v});
    }
    out += '\n';
  }
  return out;
}

bool GameUtil::InsideBoard(Posi p) const {
  return p.y >= 0 && p.y < size_.y && p.x >= 0 && p.x < size_.x;
}

bool GameUtil::IsLimit(Posi p) const {
  return p.y == 0 || p.x == 0 || p.y == size_.y - 1 || p.x == size_.x - 1;
}

bool GameUtil::IsFullBoard() const {
  for (int32_t y = 1; y < size_.y - 1; ++y) {
    for (int32_t x = 1; x < size_.x - 1; ++x) {
      if (At(y, x) == Empty)
        return false;
    }
  }
  return true;
}

std::map<int32_t, int32_t> GameUtil::CreateCountPair() const {
  std::map<int32_t, int32_t> counts;
  for (int32_t v : cells_) {
    if (v > 0)
      ++counts[v];
  }
  return counts;
}

int32_t GameUtil::GetAbleCount() const {
  int32_t count = 0;
  for (int32_t y = 1; y < size_.y - 1; ++y) {
    for (int32_t x = 1; x < size_.x - 1; ++x) {
      if (At(y, x) != Empty)
        ++count;
    }
  }
  return count;
}

bool GameUtil::IsClear() const {
  for (int32_t v : cells_) {
    if (v != Empty && v != Block)
      return false;
  }
  return true;
}

}  // namespace pairpath
