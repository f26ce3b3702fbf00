// Clear search and random board commands: solve, bench, random-board, shape.
#include <fmt/format.h>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/game_util.h"
#include "commands.h"
#include "input.h"
#include "solver/create_stage_util.h"
#include "stages/answer_text.h"

namespace pairpath::dev {

namespace {

// One instance backs all four subcommands, so a field such as recursive or seed can be bound by
// more than one of them. The optional fields keep "not given" apart from zero: a seed of 0 is
// still applied, and zero blocks still overrides the mode's own choice.
struct SolverArgs {
  std::string stage;
  bool recursive = false;
  std::optional<uint64_t> seed;
  std::string mode = "normal88";
  std::optional<int32_t> blocks;
  int32_t count = 1;
  int32_t times = 1;
};

// The generator state belongs to CreateStageUtil, not to the caller, so this must run before the
// first random draw. Without a seed that state is left as it is.
void ApplySeed(const SolverArgs& args) {
  if (args.seed)
    CreateStageUtil::Seed(*args.seed);
}

// Only the first clearing path is formatted. The empty check is needed because front() on an empty
// vector is undefined.
std::string AnswerLine(const ClearSearchResultRoot& result) {
  return result.clearRoot.empty() ? std::string() : FormatAnswerLine(result.clearRoot.front());
}

// A fresh search of the board's position by the form the command asked for.
ClearSearchResultRoot Search(GameUtil& board, bool recursive) {
  // Path and memo live for one call only, so no search can reuse what an earlier board left
  // behind, and each counter covers a single board.
  std::vector<EraseSearchResult> path;
  HashDictionary memo;
  ClearSearchResultRoot result;
  if (recursive)
    CreateStageUtil::ClearSearch(board, path, memo, result);
  else
    CreateStageUtil::ClearSearchSingle(board, path, memo, result);
  return result;
}

void RunSolve(const SolverArgs& args) {
  GameUtil board = ReadStage(args.stage);
  // Search takes the board by mutable reference, so the starting position is rebuilt from its text
  // beforehand and the score is worked out against that.
  const GameUtil start(board.ToString());
  const ClearSearchResultRoot result = Search(board, args.recursive);
  // The score goes out as the shortest text that reads back as the same float.
  const float evolute = result.Evolute(start);
  // Doubled braces print as single ones. The answer has no quotes in the format because dump()
  // adds them and escapes the text; with no clearing path it prints as "".
  std::cout << fmt::format(
      "{{\"clearCount\":{},\"nonClearCount\":{},\"NonClearCount\":{},\"clearRoot\":{},"
      "\"nonClearRoot\":{},\"counter\":{},\"IsActive\":{},\"Evolute\":{},\"answer\":{}}}\n",
      result.clearStatus.clearCount, result.clearStatus.nonClearCount, result.NonClearCount(),
      result.clearRoot.size(), result.nonClearRoot.size(), result.counter,
      result.IsActive() ? "true" : "false", evolute, nlohmann::json(AnswerLine(result)).dump());
}

struct ModeGrid {
  Posi size;
  int32_t blocks;  // -1: three or four pairs, drawn
};

ModeGrid GridOf(const std::string& mode) {
  static const std::map<std::string, ModeGrid> grids{
      {"normal66", {{8, 8}, 0}}, {"normal88", {{10, 10}, 0}}, {"block77", {{9, 9}, -1}}};
  auto it = grids.find(mode);
  if (it == grids.end())
    throw InputError(fmt::format("unknown mode \"{}\": normal66, normal88 or block77", mode));
  return it->second;
}

// An explicit block count wins over the mode, even when it is 0. A draw happens only for a
// negative mode value with no count given, and it uses the same generator that the seed sets.
GameUtil RandomBoard(const ModeGrid& grid, std::optional<int32_t> blocks) {
  int32_t pairs = grid.blocks;
  if (blocks)
    pairs = *blocks;
  else if (pairs < 0)
    pairs = CreateStageUtil::Random().Range(3, 4);
  return CreateStageUtil::CreateRandomFullBoard(grid.size, true, pairs);
}

void RunRandomBoard(const SolverArgs& args) {
  const ModeGrid grid = GridOf(args.mode);
  // Checked here because RandomBoard passes an explicit count on as it stands; its negative test
  // looks only at the mode's value.
  if (args.blocks && *args.blocks < 0)
    throw InputError("--blocks must not be negative");
  // Seeded once, before the loop: the boards then continue one random sequence. Seeding inside the
  // loop would restart it for every board.
  ApplySeed(args);
  for (int32_t i = 0; i < args.count; ++i)
    std::cout << RandomBoard(grid, args.blocks).ToString() << '\n';
}

void RunShape(const SolverArgs& args) {
  GameUtil board = ReadStage(args.stage);
  // A cell off the outer edge exists only when both sides are at least 3; a 2x10 board has none.
  if (board.Size().y < 3 || board.Size().x < 3)
    throw InputError("the board has no play area to swap in");
  ApplySeed(args);
  // Swaps build up on the same board, and only the final state is printed. With zero times the
  // stage comes out unshaped.
  for (int32_t i = 0; i < args.times; ++i)
    CreateStageUtil::BoardShaping(board);
  std::cout << board.ToString() << '\n';
}

// The fixed boards of `bench`: random full boards of every mode from seeds 1 to 8, and a
// part-played 8x8 stage.
std::vector<std::string> BenchStages(uint64_t seed) {
  std::vector<std::string> stages{
      "10|10|0,0,0,0,0,0,0,0,0,0,0,6,23,13,8,6,33,0,22,0,0,29,29,25,19,2,14,5,10,0,0,26,19,34,"
      "23,21,25,37,2,0,0,0,34,13,15,22,12,9,0,0,0,2,4,5,2,24,0,9,10,0,0,0,12,14,21,35,15,33,18,"
      "0,0,8,35,24,4,18,32,32,30,0,0,37,26,35,30,36,36,0,35,0,0,0,0,0,0,0,0,0,0,0"};
  for (const char* mode : {"normal66", "normal88", "block77"}) {
    for (uint64_t i = 0; i < 8; ++i) {
      // Reseeding for each board ties it to its mode and seed + i alone, however many draws the
      // board before it used. A first seed of 5 gives seeds 5 to 12 in each mode, so the list
      // holds 1 + 3 * 8 = 25 stages.
      CreateStageUtil::Seed(seed + i);
      stages.push_back(RandomBoard(GridOf(mode), std::nullopt).ToString());
    }
  }
  return stages;
}

void RunBench(const SolverArgs& args) {
  const auto stages = BenchStages(args.seed.value_or(1));
  int64_t nodes = 0;
  // The clock starts after the stages are generated, so their creation is not timed; parsing each
  // stage string is.
  const auto start = std::chrono::steady_clock::now();
  for (const auto& stage : stages) {
    GameUtil board(stage);
    nodes += Search(board, args.recursive).counter;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A zero elapsed time would divide by zero, so the rate is then printed as 0.
  std::cout << "Nodes searched: " << nodes << '\n'
            << fmt::format("{} stages in {:.3f} s: {:.0f} nodes/s\n", stages.size(), seconds,
                           seconds > 0 ? static_cast<double>(nodes) / seconds : 0.0);
}

}  // namespace

void RegisterSolverCommands(CLI::App& app) {
  // The options write into this object and the callbacks read it during parse, after this function
  // has returned. Each callback holds a shared_ptr copy, which keeps the bound fields alive until
  // then.
  auto args = std::make_shared<SolverArgs>();

  CLI::App* solve = app.add_subcommand(
      "solve", "clear search of a stage; one JSON line with the counts, the score and the answer");
  solve->add_option("stage", args->stage, "stage string, or - to read it from stdin")->required();
  solve->add_flag("--recursive", args->recursive, "use the recursive form (default: stack)");
  // Runs inside app.parse, so an InputError thrown by the command reaches the handlers in main.
  solve->callback([args] { RunSolve(*args); });

  CLI::App* bench = app.add_subcommand(
      "bench", "search a fixed list of stages; prints the node total and nodes per second");
  bench->add_flag("--recursive", args->recursive, "use the recursive form (default: stack)");
  bench->add_option("--seed", args->seed, "first seed of the random boards (default 1)");
  bench->callback([args] { RunBench(*args); });

  CLI::App* random = app.add_subcommand("random-board", "print random full stage strings");
  random->add_option("--mode", args->mode, "normal66, normal88 (default) or block77");
  random->add_option("--blocks", args->blocks,
                     "block pairs (default: none; block77 draws three or four)");
  random->add_option("--count", args->count, "number of boards (default 1)")
      ->check(CLI::PositiveNumber);
  random->add_option("--seed", args->seed, "seed for repeatable boards (default: the clock)");
  random->callback([args] { RunRandomBoard(*args); });

  CLI::App* shape = app.add_subcommand(
      "shape", "random swaps of play-area cells, as the generator makes; prints the stage");
  shape->add_option("stage", args->stage, "stage string, or - to read it from stdin")->required();
  // Zero is accepted here, unlike for --count, which must be at least 1.
  shape->add_option("--times", args->times, "number of swaps (default 1)")
      ->check(CLI::NonNegativeNumber);
  shape->add_option("--seed", args->seed, "seed for repeatable swaps (default: the clock)");
  shape->callback([args] { RunShape(*args); });
}

}  // namespace pairpath::dev
