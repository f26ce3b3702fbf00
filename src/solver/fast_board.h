#pragma once

// A search-only mirror of a GameUtil: the same cells, kind lists and undo stack, with per-row
// and per-column occupancy bits and each filled cell's runs of empty cells, so that the
// connection rule works on whole rows and columns at once, and the filled play-area cells as one
// 64-bit word, which is the memo key.
//
// The search lists pairs as bare tile positions (Pairs) and works out a pair's path only when
// it records it (PathOn, on the position the pair was listed on). Erase and Undo trust their
// pair: the mirror is checked against its board when built, and the search only hands back pairs
// it listed itself on the same position; EraseMain is the checked form for anything else.
#include <array>
#include <bit>
#include <cstddef>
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
  FastBoard(const FastBoard&) = delete;
  FastBoard& operator=(const FastBoard&) = delete;
  // For a board that Fits has passed.
  struct Checked {};
  FastBoard(const GameUtil& gameUtil, Checked);
  ~FastBoard();

  uint64_t Key() const { return filled_; }
  int32_t Able() const { return able_; }
  bool IsClear() const { return tiles_ == 0; }
  // Size of the kind list of the value now at p (list 0: play-area cells empty at the start).
  size_t KindCount(Posi p) const {
    const int v = cells_[Index(p)];
    return v == 0 ? emptyListSize_ : lists_[v].count;
  }
  // Tiles anywhere on the grid, frame included: IsClear() once they are gone.
  int32_t Tiles() const { return tiles_; }

  // Two tiles of one kind, origin first.
  struct Pair {
    Posi a, b;
    // The lines of its two cells, as a listing's memo keeps them (see Lines).
    uint64_t Lines() const { return CellLines(a.y, a.x) | CellLines(b.y, b.x); }
  };
  // Upper bound on the pairs Pairs lists from any later position: kind lists only shrink.
  int32_t MaxPairs() const;
  // Every pair the connection rule joins now, kinds 1 to 37 in turn and each kind's pairs in
  // list order (SearchErasePosiAll's order); returns how many were written.
  int32_t Pairs(Pair* out) const;
  // A set of rows and columns in one word, tested against another with one AND: bit y for
  // row y, bit 32 + x for column x (sides are at most 32).
  static uint64_t Lines(uint64_t rows, uint64_t columns) { return rows | columns << kMaxSide; }
  static uint64_t CellLines(int y, int x) { return Lines(uint64_t{1} << y, uint64_t{1} << x); }
  // What a listing keeps of the kinds of two tiles whose pair did not join: the rows and the
  // columns (see Lines) holding every cell the connection test read. While no cell in them
  // changes, the pair still does not join and a later listing need not test it again.
  struct TwoKindMemo {
    uint64_t kinds = 0;
    std::array<uint64_t, GameUtil::TypeLength + 1> lines;
  };
  // The listing as a search node uses it: the pairs whose kind has only their two tiles left
  // (forced) go to forced, their number to forcedCount. When there are some and the node's
  // terminal test is bound to fail (a pair of two tiles that does not join, a block, a tile
  // in two pairs or in none: a cell stays uncovered or is covered twice), that is all the node
  // needs from the listing: returns -1 without it. Otherwise writes the whole listing, as Pairs
  // does, and returns its length.
  // before is what a listing kept on the position this one came from by emptying cells in
  // the lines changedLines (see Lines); after (which may be before) gets what this one keeps.
  int32_t ListForNode(Pair* out, Pair* forced, int32_t& forcedCount, const TwoKindMemo& before,
                      TwoKindMemo& after, uint64_t changedLines) const;
  // The pair with the path the connection rule takes for it on this position.
  EraseSearchResult PathOf(const Pair& pair) const;
  // The occupancy words of a position (bit x of rows[y] and bit y of columns[x]: cell (y, x)
  // is filled). An earlier position's are the present ones with the tiles erased since then
  // filled back in: erasing only empties cells, and a tile keeps its cell and kind.
  struct Occupancy {
    std::array<uint64_t, kMaxSide> rows;
    std::array<uint64_t, kMaxSide> columns;
    void FillBack(const Pair& pair) {
      rows[pair.a.y] |= uint64_t{1} << pair.a.x;
      columns[pair.a.x] |= uint64_t{1} << pair.a.y;
      rows[pair.b.y] |= uint64_t{1} << pair.b.x;
      columns[pair.b.x] |= uint64_t{1} << pair.b.y;
    }
  };
  void CopyOccupancy(Occupancy& out) const;
  // The pair with its path on a position of this mirror given by its occupancy, the present
  // one or an earlier one: no undo and erase again to get there.
  EraseSearchResult PathOn(const Pair& pair, const Occupancy& at) const;
  // Number of distinct positions taken from the pairs in order, or 0 as soon as one repeats.
  int32_t CoverSize(std::span<const Pair> cand) const;
  // Key() after the pair's erase.
  uint64_t KeyWithout(const Pair& pair) const {
    return filled_ & ~(uint64_t{1} << InteriorBit(pair.a)) & ~(uint64_t{1} << InteriorBit(pair.b));
  }

  // Erases a pair listed on this position and records it for Undo.
  void Erase(const Pair& pair);
  // Takes back the latest erase; the pair goes to the end of its kind list, origin first.
  void Undo();
  // What an erase of the pair and its undo do to the kind lists, without the erase.
  void MoveToEnd(const Pair& pair);

  // Throws std::logic_error, with the mirror unchanged, unless e joins two listed tiles of
  // one kind; then Erase.
  void EraseMain(const EraseSearchResult& e);

  // Play-area bit of p in Key().
  int InteriorBit(Posi p) const { return (p.y - 1) * (width_ - 2) + (p.x - 1); }

  // Brings the real board to the mirror's position: the erases in force, with their paths
  // (one for each, in order), and the kind list order.
  void WriteBack(GameUtil& gameUtil, std::span<const EraseSearchResult> paths) const;
  // Erases in force.
  size_t Erased() const { return log_.size(); }

 private:
  // A kind's tiles, in pool_: a list never holds more tiles than it started with.
  struct KindList {
    uint8_t count = 0;
    Posi* cells = nullptr;
  };
  struct Record {
    int8_t kind;
    Pair pair;
  };

  [[noreturn]] static const GameUtil& Unsupported();
  // The storage of the vectors below, kept by the thread between mirrors: each search builds
  // one, and a small search would spend more on allocating it than on its nodes.
  struct Storage;
  static Storage& Spare();
  // Position of p in the list, or -1.
  static int ListIndex(const KindList& list, Posi p);
  int Index(Posi p) const { return p.y * width_ + p.x; }
  int Index(int y, int x) const { return y * width_ + x; }

  // A tile's runs of empty cells as bit masks: along its row (bits are columns) and along its
  // column (bits are rows), the tile's own bit included. Left unset when declared: a listing
  // fills only as many as the kind has tiles.
  struct Span {
    int32_t y, x;
    uint64_t row, column;
    Posi p() const { return Posi(y, x); }
  };
  [[gnu::always_inline]] inline Span SpanOf(Posi p) const;
  // Whether the connection rule joins the pair, without working out the path.
  [[gnu::always_inline]] inline bool CanJoin(const Span& a, const Span& b, int type) const;
  // Lists the joined pairs of a kind of three tiles or more to out in list order; with
  // stopUnmatched, stops with true as soon as its pairs cannot cover each of its tiles once:
  // a pair shares a tile with an earlier one, or a tile is in none.
  [[gnu::always_inline]] inline bool ListKind(int kind, bool stopUnmatched, Pair* out,
                                              int32_t& n) const;
  [[gnu::always_inline]] inline void RemovePair(KindList& list, Posi a, Posi b);
  void UpdatePairKind(int kind);
  [[gnu::always_inline]] inline void Clear(Posi p);
  [[gnu::always_inline]] inline void Fill(Posi p, int value);
  // Slot in runs_ of cell (y, x), for y in -1..height and x in -1..width: the neighbours
  // Clear and Fill look for may lie off the grid, and their slots are never read.
  int RunSlot(int y, int x) const { return (y + 1) * width_ + x + 1; }
  // What a Fill needs to take its Clear back: the run words the clear widened, those of the
  // nearest filled cells along the row (left, right) and the column (up, down), and the
  // cell's index and bits, worked out once.
  struct RunChange {
    uint64_t *left, *right, *up, *down;
    ptrdiff_t at;                 // in cells_
    uint64_t keyBit, xBit, yBit;  // in filled_, rows_[y], cols_[x]
  };
  std::vector<RunChange> runChanges_;  // a stack, latest clear last
  RunChange* runChangeTop_ = nullptr;  // one past the latest clear's
  // By y + 1, for y in -1..height: runs_ from RunSlot(y, 0) on, so that [x] is cell (y, x)
  // without a multiplication.
  struct Runs;
  std::array<Runs*, kMaxSide + 2> runRows_{};

  int height_ = 0;
  int width_ = 0;
  uint64_t rowBits_ = 0;     // a bit for each column of the grid
  uint64_t columnBits_ = 0;  // a bit for each row of the grid
  std::vector<int8_t> cells_;
  // cells_ as built: the kinds of erased tiles too, for paths on earlier positions.
  std::vector<int8_t> builtCells_;
  // Bit x of rows_[y] and bit y of cols_[x]: cell (y, x) is filled (tile or block).
  std::array<uint64_t, kMaxSide> rows_{};
  std::array<uint64_t, kMaxSide> cols_{};
  uint64_t filled_ = 0;
  // The runs of every filled play-area cell (see Span), kept up to date by erase and undo: a
  // cell's change only moves the runs of the nearest filled cells in its row and column, where
  // the listings would otherwise work out every tile's runs afresh.
  struct Runs {
    uint64_t row = 0, column = 0;
  };
  std::vector<Runs> runs_;  // by RunSlot
  int32_t able_ = 0;        // set bits of filled_
  bool blocks_ = false;     // a block in the play area: never erased, never covered by a pair
  int32_t tiles_ = 0;       // tiles anywhere on the grid, frame included
  size_t emptyListSize_ = 0;
  std::array<KindList, GameUtil::TypeLength + 1> lists_{};
  std::array<Posi, 64> pool_;  // the kind lists' cells
  uint64_t twoKinds_ = 0;      // bit k: kind k has exactly two tiles listed
  uint64_t largerKinds_ = 0;   // bit k: kind k has three tiles or more listed
  static_assert(GameUtil::TypeLength < 64, "every kind needs a bit of the kind sets");
  std::vector<Record> log_;
  mutable std::vector<Pair> larger_;  // ListForNode's pairs of kinds with three tiles or more
  // The kind that ended the latest listing early (its tiles not covered once each): most
  // likely so again at the next one, so it is asked first.
  mutable int unmatchedKind_ = 0;
};

}  // namespace pairpath::detail
