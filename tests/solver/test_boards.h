#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/game_util.h"
#include "literal_search.h"
#include "solver/create_stage_util.h"

namespace pairpath::testing {

// A shuffled full board of the grid size, then `erases` random erasable pairs taken off (fewer
// when it gets stuck), and `undos` of them put back so that kind lists leave row-major order.
// Deterministic for a seed.
GameUtil PartErasedBoard(Posi size, int32_t blockCount, uint64_t seed, int erases, int undos);

// Everything a search leaves behind, for comparing two searches.
struct Outcome {
  std::vector<literal::Sequence> clearRoot;
  std::vector<literal::Sequence> nonClearRoot;
  int64_t clearCount = 0;
  int64_t nonClearCount = 0;
  int32_t counter = 0;
  std::vector<std::pair<std::string, literal::Status>> memo;  // sorted by key
  std::string board;                                          // stage string after the search
  std::vector<std::vector<Posi>> typeSet;
  std::vector<EraseSearchResult> log;
  std::vector<EraseSearchResult> path;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

enum class Form { kRecursive, kSingle };

// The library's search on a copy of the board (lists and all).
Outcome RunLibrary(const GameUtil& board, Form form, bool stopAtFirst = false);
// The transcription's search on a copy of the board.
Outcome RunLiteral(const GameUtil& board, Form form, bool stopAtFirst = false);

// A board built from a stage string; rows given top to bottom as cell lists.
GameUtil BoardFromRows(const std::vector<std::vector<int32_t>>& rows);

std::string Describe(const Outcome& o);

// FNV-1a of every field of the outcome: sequences with their bend points, counts, counter, memo,
// the board, its lists and log, the path.
uint64_t Digest(const Outcome& o);
// The pairs of a sequence as their hash texts (origin, bend count, target), joined by spaces.
std::string SequenceText(const literal::Sequence& sequence);

}  // namespace pairpath::testing
