// Inspection commands on one board: erasable pairs, difference search, the grid, erasing.
#include <fmt/format.h>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "board/game_util.h"
#include "board/json.h"
#include "commands.h"
#include "input.h"

namespace pairpath::dev {

namespace {

// One object serves all the board subcommands; cells is left empty by those that take no cells.
struct BoardArgs {
  std::string stage;
  std::vector<std::string> cells;
};

// CLI11 keeps a reference to args.stage and fills it while parsing, so args must live longer than
// this call. The subcommand is returned so the caller can add options and a callback.
CLI::App* AddStageCommand(CLI::App& app, const char* name, const char* help, BoardArgs& args) {
  CLI::App* sub = app.add_subcommand(name, help);
  sub->add_option("stage", args.stage, "stage string, or - to read it from stdin")->required();
  return sub;
}

// No results print nothing at all, so empty output means that no pair was found.
void PrintResults(const std::vector<EraseSearchResult>& results) {
  for (const auto& r : results)
    std::cout << ToJsonText(r) << '\n';
}

void RunPairs(const BoardArgs& args) {
  const GameUtil board = ReadStage(args.stage);
  PrintResults(board.SearchErasePosiAll());
}

void RunDiff(const BoardArgs& args) {
  GameUtil board = ReadStage(args.stage);
  const auto cells = ParseCells(args.cells, board);
  PrintResults(board.DifferenceSearch(cells));
}

void RunBoard(const BoardArgs& args) {
  const GameUtil board = ReadStage(args.stage);
  std::cout << board.DebugString() << board.ToHash() << '\n';
}

void RunErase(const BoardArgs& args) {
  GameUtil board = ReadStage(args.stage);
  const auto cells = ParseCells(args.cells, board);
  // The loop below reads cells two at a time, so with three cells it would reach for a fourth that
  // is not there.
  if (cells.size() % 2 != 0)
    throw InputError(fmt::format("erase needs pairs of cells, got {} cell(s)", cells.size()));
  // The pairs are erased one after another on the same board, so an earlier pair can open the way
  // for a later one.
  for (size_t i = 0; i < cells.size(); i += 2) {
    // The kind is read from the first cell as the board stands now. A refused pair prints none and
    // the loop goes on with the next pair.
    const auto r = board.Erase(cells[i], cells[i + 1], board.At(cells[i]));
    std::cout << (r ? ToJsonText(*r) : std::string("none")) << '\n';
  }
  std::cout << board.ToString() << '\n'
            << "IsClear " << (board.IsClear() ? "true" : "false") << '\n';
}

}  // namespace

void RegisterBoardCommands(CLI::App& app) {
  // The parsed values must outlive parsing, when the callbacks run.
  auto args = std::make_shared<BoardArgs>();

  // The callback holds its own copy of the shared pointer, which keeps the values alive after this
  // function returns.
  AddStageCommand(app, "pairs", "every erasable pair, one JSON object per line", *args)
      ->callback([args] { RunPairs(*args); });

  auto* diff = AddStageCommand(
      app, "diff", "pairs that removing the given tiles would open up, one per line", *args);
  diff->add_option("cells", args->cells, "Y:X of each tile to remove")->required();
  diff->callback([args] { RunDiff(*args); });

  AddStageCommand(app, "board", "the grid, then the position hash", *args)->callback([args] {
    RunBoard(*args);
  });

  auto* erase = AddStageCommand(
      app, "erase", "erase each pair in turn, then print the stage string and the clear test",
      *args);
  // Cells are taken in pairs: 1:1 1:2 2:1 2:2 erases 1:1 with 1:2, then 2:1 with 2:2.
  erase->add_option("cells", args->cells, "Y:X Y:X of each pair, origin first")->required();
  erase->callback([args] { RunErase(*args); });
}

}  // namespace pairpath::dev
