#pragma once

// A plain transcription of the clear search, kept only to check the library against: text keys,
// vectors of vectors, the board's own operations, no shortcuts.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/game_util.h"

namespace pairpath::literal {

using Sequence = std::vector<EraseSearchResult>;

struct Status {
  int64_t clearCount = 0;
  int64_t nonClearCount = 0;
  friend bool operator==(const Status&, const Status&) = default;
};

struct Result {
  // When true, behaves as the holder that stops at the first finished sequence.
  bool stopAtFirst = false;
  std::vector<Sequence> clearRoot;
  std::vector<Sequence> nonClearRoot;
  Status clearStatus;
  int32_t counter = 0;
  // The connection rule to search with; the board's own when unset. The benchmark passes the
  // cell-by-cell rule of the board tests, to measure a transcription that is literal throughout.
  std::vector<EraseSearchResult> (*pairSearch)(const GameUtil&) = nullptr;

  bool IsActive() const {
    if (stopAtFirst)
      return clearRoot.empty() && nonClearRoot.empty();
    return clearRoot.size() < 1000 && counter < 100000;
  }
};

using Memo = std::unordered_map<std::string, Status>;

void ClearSearch(GameUtil& board, Sequence& path, Memo& memo, Result& result);
void ClearSearchSingle(GameUtil& board, Sequence& path, Memo& memo, Result& result);

}  // namespace pairpath::literal
