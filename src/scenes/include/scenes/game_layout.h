#pragma once

#include <string_view>

namespace pairpath::scenes {

// The game screen on a phone held upright (design area 1080 x 1920, y up). The top 150 units are
// left to the advert banner; the caption and back control sit below it, the board in the middle,
// and the controls in the bottom thumb zone.
inline constexpr float kBannerHeight = 150;
inline constexpr float kHeaderY = 960 - kBannerHeight - 78;
inline constexpr float kDesignBoardWidth = 1060;
inline constexpr float kBoardTop = kHeaderY - 70;
inline constexpr float kBoardBottom = -560;
// A path round the board runs along the empty frame, one pitch outside the play area. The board
// shows the frame only as far as such a path needs: its centre line with the line's width, over
// the whole design width and up to kPathRoom beyond the board's box (the free strips under the
// caption and over the controls). Line pieces sit kLineRaise above their cell's centre.
inline constexpr float kPathRoom = 20;
inline constexpr float kLineRaise = 10;
inline constexpr float kRow1Y = -660;
inline constexpr float kRow2Y = -846;
inline constexpr float kControlWidth = 330;
inline constexpr float kControlHeight = 158;
inline constexpr float kControlStep = 354;
// Tiles are a little taller than wide, like the tile picture.
inline constexpr float kCellAspect = 1.2f;

// Cell pitch and placement of a stored board of rows x columns (frame included): as large as the
// screen allows with the frame cut as above. Each tile's tap area is its whole cell, so the board
// has no gaps between tiles.
struct BoardLayout {
  int rows = 10;
  int columns = 10;
  float intervalX = 0;
  float intervalY = 0;
  float centreY = 0;
  float boxHeight = 0;
};

BoardLayout LayoutFor(int rows, int columns);
// From the size at the head of a stage string; the 8×8 mode's 10 x 10 when it has none.
BoardLayout LayoutForStage(std::string_view stageSource);

}  // namespace pairpath::scenes
