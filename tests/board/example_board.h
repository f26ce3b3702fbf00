#pragma once

// The 6x6 board most rule tests start from: kind 3 at (1,1), (2,4), (3,3), (4,2); kind 5 at
// (1,3), (3,1).
//
//   . . . . . .
//   . 3 . 5 . .
//   . . . . 3 .
//   . 5 . 3 . .
//   . . 3 . . .
//   . . . . . .

#include <string>
#include <vector>

#include "board/game_util.h"

namespace pairpath::testing {

inline constexpr const char* kExampleStage =
    "6|6|0,0,0,0,0,0,0,3,0,5,0,0,0,0,0,0,3,0,0,5,0,3,0,0,0,0,3,0,0,0,0,0,0,0,0,0";

// The example with some cells emptied.
inline GameUtil ExampleWithout(const std::vector<Posi>& cleared) {
  GameUtil board(kExampleStage);
  for (Posi p : cleared)
    board.SetCell(p, GameUtil::Empty);
  board.CreateTypeSet();
  return board;
}

// Compact form for readable failures: "1:1-3:3 [1:2 3:2]".
inline std::string Describe(const EraseSearchResult& r) {
  std::string s = r.origin.ToString() + "-" + r.target.ToString() + " [";
  for (int i = 0; i < r.root.size(); ++i)
    s += (i ? " " : "") + r.root[i].ToString();
  return s + "]";
}

inline std::vector<std::string> Describe(const std::vector<EraseSearchResult>& rs) {
  std::vector<std::string> out;
  for (const auto& r : rs)
    out.push_back(Describe(r));
  return out;
}

}  // namespace pairpath::testing
