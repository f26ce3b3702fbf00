#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/game_util.h"
#include "solver/clear_search_result_root.h"
#include "solver/hash_dictionary.h"
#include "solver/random_source.h"

namespace pairpath {

// The clear search and random board creation.
class CreateStageUtil {
 public:
  // One suspended node of ClearSearchSingle's explicit stack. Key is the memo key type; the
  // public form keeps the keys as board key text.
  template <typename Key>
  struct BasicSublingInfo {
    std::vector<EraseSearchResult> erasePair;  // forced pairs erased at the node
    int64_t b_C = 0;                           // clear count when the node was entered
    int64_t b_nonC = 0;                        // dead-end count when the node was entered
    std::vector<Key> hsList;                   // keys recorded when the node finishes
    int32_t i_1 = 0;                           // one past the candidate explored below
    std::vector<EraseSearchResult> eraseS;     // the node's candidates

    BasicSublingInfo() = default;
    BasicSublingInfo(std::vector<EraseSearchResult> erasePair_, int64_t b_C_, int64_t b_nonC_,
                     std::vector<Key> hsList_, int32_t i_1_, std::vector<EraseSearchResult> eraseS_)
        : erasePair(std::move(erasePair_)),
          b_C(b_C_),
          b_nonC(b_nonC_),
          hsList(std::move(hsList_)),
          i_1(i_1_),
          eraseS(std::move(eraseS_)) {}
  };
  using SublingInfo = BasicSublingInfo<std::string>;

  // Depth-first search for clearing and dead-end erase orders from the board's position. The
  // board and the path are as they were at the call when it returns, also when stopped.
  static void ClearSearch(GameUtil& gameUtil, std::vector<EraseSearchResult>& nowRoot,
                          HashDictionary& hashDictionary,
                          ClearSearchResultRoot& clearSearchResultRoot);
  // The same search with an explicit stack. When the stop rule ends it, it returns at once and
  // leaves the board and the path at the position where it stopped.
  static void ClearSearchSingle(GameUtil& gameUtil, std::vector<EraseSearchResult>& nowRoot,
                                HashDictionary& hashDictionary,
                                ClearSearchResultRoot& clearSearchResultRoot);

  // A new board of the given grid size (frame included) with an empty frame and a play area
  // full of tile pairs (after blockCount block pairs, and a lone block when the play area is
  // odd); shuffled by 100 random swaps when random is true. Kind lists are built.
  static GameUtil CreateRandomFullBoard(Posi size, bool random, int32_t blockCount = 0);
  // Swaps two random play-area cells, keeping the kind lists current; false when both draws
  // hit the same cell. Needs built kind lists.
  static bool RandomPosiChenge(GameUtil& gameUtil);
  // Rebuilds the kind lists, then one random swap.
  static bool BoardShaping(GameUtil& gameUtil);
  // count different integers from 0 to maxValue - 1, in the order drawn.
  static std::vector<int32_t> DitectList(int32_t maxValue, int32_t count);

  // The calling thread's random source; seeded from the clock until Seed is called.
  static RandomSource& Random();
  static void Seed(uint64_t seed);
};

}  // namespace pairpath
