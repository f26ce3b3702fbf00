/*
 * Sizes a board's cells so that the grid and the path line round it fit the space. LayoutForStage
 * reads the counts from a stage's text and passes them to LayoutFor.
 */
#include "scenes/game_layout.h"

#include <algorithm>
#include <charconv>

#include "art/play_pictures.h"

namespace pairpath::scenes {

BoardLayout LayoutFor(int rows, int columns) {
  BoardLayout l;
  l.rows = std::max(rows, 1);
  l.columns = std::max(columns, 1);
  l.boxHeight = kBoardTop - kBoardBottom;
  l.centreY = (kBoardTop + kBoardBottom) / 2;
  // From the centre to the frame's centre line is (n - 1) / 2 pitches.
  const float halfWidth = 1080 / 2.0f;
  const float halfHeight = l.boxHeight / 2 + kPathRoom - kLineRaise;
  const float arm = art::kLineArmWidth / 2;
  const float spanX = (static_cast<float>(l.columns) - 1) / 2 + arm;
  // The arm is a fraction of the horizontal pitch, so dividing by the aspect turns it into
  // vertical pitches.
  const float spanY = (static_cast<float>(l.rows) - 1) / 2 + arm / kCellAspect;
  l.intervalX = std::min(halfWidth / spanX, halfHeight / (spanY * kCellAspect));
  l.intervalY = l.intervalX * kCellAspect;
  return l;
}

BoardLayout LayoutForStage(std::string_view source) {
  int values[2] = {10, 10};
  const char* at = source.data();
  const char* end = source.data() + source.size();
  for (int& v : values) {
    int read = 0;
    auto [next, ec] = std::from_chars(at, end, read);
    // Each count needs its closing bar: "8|8|" gives 8 by 8, but "8|8" or "65|8|" gives the 10 by
    // 10 layout.
    if (ec != std::errc() || read < 1 || read > 64 || next == end || *next != '|')
      return LayoutFor(10, 10);
    v = read;
    at = next + 1;
  }
  return LayoutFor(values[0], values[1]);
}

}  // namespace pairpath::scenes
