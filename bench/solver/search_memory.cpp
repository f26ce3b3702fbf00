// Peak memory of clear searches on random full boards, in a process of its own:
//   solver_search_memory [ROWS COLUMNS BLOCK_PAIRS BOARDS]   (default 10 10 0 200)
// Prints the process's peak resident size and the largest memo and sequence store seen.
#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "solver/create_stage_util.h"

namespace {

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pairpath;
  const int rows = argc > 1 ? std::atoi(argv[1]) : 10;
  const int columns = argc > 2 ? std::atoi(argv[2]) : 10;
  const int blocks = argc > 3 ? std::atoi(argv[3]) : 0;
  const int boards = argc > 4 ? std::atoi(argv[4]) : 200;

  const double before = PeakMegabytes();
  size_t maxMemo = 0;
  size_t maxSequences = 0;
  size_t maxDeadEnds = 0;
  int atLimit = 0;
  for (int seed = 1; seed <= boards; ++seed) {
    CreateStageUtil::Seed(static_cast<uint64_t>(seed));
    GameUtil board = CreateStageUtil::CreateRandomFullBoard(Posi(rows, columns), true, blocks);
    std::vector<EraseSearchResult> path;
    HashDictionary memo;
    ClearSearchResultRoot result;
    CreateStageUtil::ClearSearchSingle(board, path, memo, result);
    atLimit += result.counter >= ClearSearchResultRoot::kCounterLimit;
    maxMemo = std::max(maxMemo, memo.size());
    maxDeadEnds = std::max(maxDeadEnds, result.nonClearRoot.size());
    maxSequences =
        std::max(maxSequences, result.clearRoot.MemoryBytes() + result.nonClearRoot.MemoryBytes());
  }
  fmt::print(
      "{} boards of {}x{} with {} block pairs ({} at the node limit)\n"
      "peak resident size {:.1f} MB ({:.1f} MB before searching)\n"
      "largest memo {} entries, most dead-end sequences {}, largest sequence store {:.2f} MB\n",
      boards, rows, columns, blocks, atLimit, PeakMegabytes(), before, maxMemo, maxDeadEnds,
      static_cast<double>(maxSequences) / (1024.0 * 1024.0));
  return 0;
}
