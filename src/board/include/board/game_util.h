#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/posi.h"

namespace pairpath {

// Raised for a malformed stage string; no board is built.
class StageFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The 0 to 2 bend points of a path, stored inline so results never allocate.
class BendPoints {
 public:
  static constexpr int kCapacity = 2;

  BendPoints() = default;
  BendPoints(std::initializer_list<Posi> points);

  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Posi& operator[](int i) const { return points_[i]; }
  const Posi* begin() const { return points_.data(); }
  const Posi* end() const { return points_.data() + count_; }
  // Precondition: size() < kCapacity.
  void push_back(Posi p) { points_[count_++] = p; }
  void clear() { count_ = 0; }

  friend bool operator==(const BendPoints& a, const BendPoints& b);

 private:
  std::array<Posi, kCapacity> points_{};
  uint8_t count_ = 0;
};

class GameUtil {
 public:
  static constexpr int32_t Empty = 0;
  static constexpr int32_t Block = -1;
  static constexpr int32_t TypeLength = 37;
  // The most rows and the most columns of a board, frame included. A phone shows far fewer; the
  // bound keeps every search's work per position, and so the whole search, within reach.
  static constexpr int32_t MaxSide = 32;

  static constexpr std::array<Posi, 4> Direction{Posi(1, 0), Posi(0, 1), Posi(-1, 0), Posi(0, -1)};
  static constexpr std::array<int, 2> Horizontal{1, 3};
  static constexpr std::array<int, 2> Vertical{0, 2};
  static constexpr std::array<int, 4> ReverseDirection{2, 3, 0, 1};

  static constexpr char dataSplit = '|';
  static constexpr char boardSplit = ',';

  // One erasable pair and its path; the all-zero value means "no result".
  struct EraseSearchResult {
    Posi origin;
    Posi target;
    BendPoints root;

    EraseSearchResult() = default;
    EraseSearchResult(Posi o, Posi t, BendPoints r) : origin(o), target(t), root(r) {}

    int32_t RootLength() const;
    std::string ToHash() const;
    bool IsNone() const { return origin == Posi() && target == Posi() && root.empty(); }

    friend bool operator==(const EraseSearchResult& a, const EraseSearchResult& b) {
      return a.origin == b.origin && a.target == b.target && a.root == b.root;
    }
  };

  // One erase in force.
  class EraseLog {
   public:
    EraseLog(int32_t type, const EraseSearchResult& result) : type_(type), result_(result) {}
    int32_t type() const { return type_; }
    const EraseSearchResult& eraseSearchResult() const { return result_; }

   private:
    int32_t type_;
    EraseSearchResult result_;
  };

  // Builds the board from a stage string; throws StageFormatError on malformed input.
  explicit GameUtil(std::string_view data);
  // An all-empty board without kind lists; the caller fills cells and calls CreateTypeSet.
  explicit GameUtil(Posi size);

  // --- board and stage string ---
  Posi Size() const { return size_; }
  int32_t At(Posi p) const { return cells_[p.y * size_.x + p.x]; }
  int32_t At(int32_t y, int32_t x) const { return cells_[y * size_.x + x]; }
  // Direct cell write (constructor fill, generator); kind lists are not touched.
  void SetCell(Posi p, int32_t value) { cells_[p.y * size_.x + p.x] = value; }
  // Row-major cells, Size().y * Size().x of them.
  std::span<const int32_t> Cells() const { return cells_; }

  // Throws StageFormatError for a cell value outside -1..37.
  void CreateTypeSet();
  bool HasTypeSet() const { return !typeSet_.empty(); }
  // Entry 0: interior cells empty when the lists were built; entry k: tiles of kind k.
  const std::vector<std::vector<Posi>>& typeSet() const { return typeSet_; }
  // For the generator's swap, which keeps the lists current itself.
  std::vector<Posi>& TypeSetEntry(int32_t kind) { return typeSet_[kind]; }

  std::string ToString() const;
  bool InsideBoard(Posi compare) const;
  bool IsLimit(Posi posi) const;
  bool IsFullBoard() const;
  std::string ToHash() const;
  std::string DebugString() const;
  std::map<int32_t, int32_t> CreateCountPair() const;

  // --- connection rule ---
  std::vector<EraseSearchResult> SearchErasePosiAll() const;
  // Same result into a reused buffer (cleared first): the solver's inner loop.
  void SearchErasePosiAll(std::vector<EraseSearchResult>& out) const;
  // type is a tile kind 1..37; any other value, or a position outside the grid, gives nothing.
  std::vector<EraseSearchResult> Search(int32_t type) const;
  std::optional<EraseSearchResult> IsErase(Posi a, Posi b, int32_t type) const;
  std::array<Posi, 2> LineCheck(Posi origin, Posi target, int32_t type,
                                const std::array<int, 2>& checkDire, bool& find) const;
  int32_t WallCheck(Posi origin, int direction, int32_t type, bool& find) const;
  int32_t GetAbleCount() const;

  // --- erasing, undo, clear test ---
  std::optional<EraseSearchResult> Erase(Posi origin, Posi target, int32_t type);
  // Trusts its argument, but throws std::logic_error, before changing anything, when a
  // position is outside the grid or not in its kind's list.
  void EraseMain(const EraseSearchResult& seResult);
  std::optional<EraseLog> Reverse();
  const EraseLog* LogLast() const;
  const std::vector<EraseLog>& log() const { return log_; }
  int32_t Turn() const { return static_cast<int32_t>(log_.size()); }
  bool IsClear() const;

  // --- difference search ---
  std::vector<EraseSearchResult> DifferenceSearch(std::span<const Posi> erasePosi);

 private:
  Posi size_;
  std::vector<int32_t> cells_;
  std::vector<EraseLog> log_;
  std::vector<std::vector<Posi>> typeSet_;
};

using EraseSearchResult = GameUtil::EraseSearchResult;
using EraseLog = GameUtil::EraseLog;

}  // namespace pairpath
