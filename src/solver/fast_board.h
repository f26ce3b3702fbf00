#pragma once

// A search-only mirror of a GameUtil: the same cells, kind lists and undo stack, with per-row
// and per-column occupancy bits so that every wall walk of the connection rule is one bit scan,
// and the filled play-area cells as one 64-bit word, which is the memo key.
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "board/game_util.h"

namespace pairpath::detail {

class FastBoard {
 public:
  static constexpr int kMaxSide = 32;
  static constexpr int kMaxPerKind = 64;

  // Whether the board has a size the mirror handles and kind lists that match its cells
  // exactly (each play-area tile listed once under its kind).
  static bool Fits(const GameUtil& gameUtil);
  explicit FastBoard(const GameUtil& gameUtil);

  uint64_t Key() const { return filled_; }
  int32_t Able() const { return std::popcount(filled_); }
  bool IsClear() const { return tiles_ == 0; }
  // Size of the kind list of the value now at p (list 0: play-area cells empty at the start).
  size_t KindCount(Posi p) const {
    const int v = cells_[Index(p)];
    return v == 0 ? emptyListSize_ : lists_[v].count;
  }
  // Number of distinct positions taken from the pairs in order, or 0 as soon as one repeats.
  int32_t CoverSize(std::span<const EraseSearchResult> cand) const;

  void SearchErasePosiAll(std::vector<EraseSearchResult>& out) const;
  void EraseMain(const EraseSearchResult& e);
  void Reverse();

  // Play-area bit of p in Key().
  int InteriorBit(Posi p) const { return (p.y - 1) * (width_ - 2) + (p.x - 1); }

  // Brings the real board to the mirror's position: erases in force, kind list order.
  void WriteBack(GameUtil& gameUtil) const;

 private:
  struct KindList {
    uint8_t count = 0;
    std::array<uint16_t, kMaxPerKind> cells{};
  };
  struct Record {
    int8_t kind;
    EraseSearchResult result;
  };

  int Index(Posi p) const { return p.y * width_ + p.x; }
  int Index(int y, int x) const { return y * width_ + x; }
  Posi PosiOf(int index) const { return Posi(index / width_, index % width_); }

  // Empty cells walked from (y, x) in direction d before the first filled cell or the edge;
  // met tells whether that cell holds type (then the count includes it).
  int WallCheck(int y, int x, int d, int type, bool& met) const;
  // The run of empty cells through a cell along its row (left..right) and column (up..down),
  // the cell itself included.
  struct Reach {
    int left = 0, right = 0, up = 0, down = 0;
    bool Enclosed(Posi p) const { return left == p.x && right == p.x && up == p.y && down == p.y; }
  };
  Reach ReachOf(int y, int x) const;
  bool IsErase(Posi a, const Reach& ra, Posi b, const Reach& rb, int type,
               EraseSearchResult& out) const;

  void Clear(Posi p);
  void Fill(Posi p, int value);

  int height_ = 0;
  int width_ = 0;
  std::vector<int8_t> cells_;
  // Bit x of rows_[y] and bit y of cols_[x]: cell (y, x) is filled (tile or block).
  std::array<uint64_t, kMaxSide> rows_{};
  std::array<uint64_t, kMaxSide> cols_{};
  uint64_t filled_ = 0;
  int32_t tiles_ = 0;  // tiles anywhere on the grid, frame included
  size_t emptyListSize_ = 0;
  std::array<KindList, GameUtil::TypeLength + 1> lists_{};
  std::vector<Record> log_;
};

}  // namespace pairpath::detail
