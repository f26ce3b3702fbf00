#pragma once

// How the search reads and fills a HashDictionary: by play-area bit mask against the memo's
// base position, or by board key text where masks cannot describe the positions.
#include <cstdint>
#include <string>

#include "board/game_util.h"
#include "solver/hash_dictionary.h"

namespace pairpath::detail {

struct MemoAccess {
  // Makes the memo ready for mask keys on this board: binds an empty memo to the board's
  // position; a filled one serves when every play-area cell still holds its base value or is
  // empty. Otherwise false, and the caller must use text keys (see ToText).
  static bool BindMasks(HashDictionary& memo, const GameUtil& board);
  // Turns every mask entry into its text entry.
  static void ToText(HashDictionary& memo);

  struct Masks {
    using Key = uint64_t;
    HashDictionary& memo;
    std::optional<ClearStatus> Find(uint64_t key) const { return memo.masks_.Find(key); }
    void Prefetch(uint64_t key) const { memo.masks_.Prefetch(key); }
    void AddIfAbsent(uint64_t key, const ClearStatus& status) {
      memo.masks_.AddIfAbsent(key, status);
    }
  };

  struct Texts {
    using Key = std::string;
    HashDictionary& memo;
    const ClearStatus* Find(const std::string& key) const {
      auto it = memo.texts_.find(key);
      return it == memo.texts_.end() ? nullptr : &it->second;
    }
    void AddIfAbsent(std::string key, const ClearStatus& status) {
      memo.texts_.try_emplace(std::move(key), status);
    }
  };
};

}  // namespace pairpath::detail
