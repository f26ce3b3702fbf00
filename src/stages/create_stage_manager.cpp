#include "stages/create_stage_manager.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <random>
#include <thread>

#include "board/enumeration.h"
#include "solver/clear_search_result_root.h"
#include "solver/create_stage_util.h"
#include "stages/answer_text.h"
#include "stages/debug_log.h"
#include "stages/parallel_for.h"
#include "stages/stage_data.h"
#include "stages/text_manager.h"

namespace pairpath {

namespace {

std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::string>& LogLines() {
  static std::vector<std::string> lines;
  return lines;
}

// The scoring search with a node limit of its own. Given a score to beat, it also stops once
// the score can no longer rise above it: the clear orders only grow, and at most one more dead
// end is recorded per node still to come, so the score is bounded from above all the way.
class CappedSearchResultRoot : public ClearSearchResultRoot {
 public:
  CappedSearchResultRoot(int32_t nodeLimit, float toBeat, int32_t able)
      : nodeLimit_(nodeLimit), limit_(std::min(nodeLimit, kCounterLimit)) {
    // A margin far above the float rounding of the score.
    const double beat = toBeat;
    const double cutBelow = beat - 1e-4 * std::max(1.0, std::abs(beat));
    cuts_ = cutBelow > -1.0;
    // The highest score, able * 0.01 + (dead ends + 1) / clears * 100, stays below cutBelow
    // exactly when dead ends + 1 < clears * deadEndsPerClear_: no division on every node.
    deadEndsPerClear_ = (cutBelow - able * 0.01) / 100;
  }
  bool IsActive() const override {
    if (!ClearSearchResultRoot::IsActive() || counter >= nodeLimit_)
      return false;
    if (clearStatus.clearCount <= 0 || !cuts_)
      return true;
    const double deadEnds = static_cast<double>(nonClearRoot.size()) + (limit_ - counter) + 1;
    return deadEnds + 1 >= deadEndsPerClear_ * static_cast<double>(clearStatus.clearCount);
  }

 private:
  int32_t nodeLimit_;
  int32_t limit_;
  bool cuts_ = false;
  double deadEndsPerClear_ = 0;
};

// Stops at the first clear order; until then it searches exactly as the full search does.
class FirstClearSearchResultRoot : public ClearSearchResultRoot {
 public:
  bool IsActive() const override { return clearRoot.empty() && ClearSearchResultRoot::IsActive(); }
};

const char* kTestStage =
    "10|10|0,0,0,0,0,0,0,0,0,0,0,6,23,13,8,6,33,0,22,0,0,29,29,25,19,2,14,5,10,0,0,26,19,34,23,"
    "21,25,37,2,0,0,0,34,13,15,22,12,9,0,0,0,2,4,5,2,24,0,9,10,0,0,0,12,14,21,35,15,33,18,0,0,8,"
    "35,24,4,18,32,32,30,0,0,37,26,35,30,36,36,0,35,0,0,0,0,0,0,0,0,0,0,0";

uint64_t ClockSeed() {
  std::random_device device;
  return (uint64_t{device()} << 32) ^ device() ^
         static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

GeneratorSettings GeneratorSettings::ForMode(GameMode mode) {
  GeneratorSettings s;
  s.mode = mode;
  switch (mode) {
    case GameMode::normal66:
      break;
    case GameMode::normal88:
      // Its boards have thousands of clear orders: walk from the best board and keep the
      // scoring search short (boards worth keeping finish well inside 10000 nodes).
      s.continueFromBest = true;
      s.nodeLimit = 10000;
      s.steps = 60;
      break;
    case GameMode::block77:
      break;
  }
  return s;
}

std::string CreateStageManager::ProgressText(const Progress& p) {
  return fmt::format("{0} / {1} - i{2} evo{3}", p.createCount, p.createMax, p.i, p.bestEvo);
}

void CreateStageManager::AddLog(std::string text) {
  std::lock_guard lock(LogMutex());
  LogLines().push_back(std::move(text));
}

std::vector<std::string> CreateStageManager::PendingLog() {
  std::lock_guard lock(LogMutex());
  return LogLines();
}

void CreateStageManager::DrainLog() {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(LogMutex());
    lines.swap(LogLines());
  }
  for (const auto& line : lines)
    DebugLog(line);
}

GameUtil CreateStageManager::NewStartBoard() const {
  switch (settings_.mode) {
    case GameMode::normal88:
      return CreateStageUtil::CreateRandomFullBoard(Posi(10, 10), true, 0);
    case GameMode::block77: {
      // 3 or 4 block pairs besides the lone block of the odd play area: 7 or 9 blocks.
      const int32_t pairs = CreateStageUtil::Random().Range(3, 4);
      return CreateStageUtil::CreateRandomFullBoard(Posi(9, 9), true, pairs);
    }
    case GameMode::normal66:
      break;
  }
  return CreateStageUtil::CreateRandomFullBoard(Posi(8, 8), true, 0);
}

float CreateStageManager::ScoreThatMatters(float bestEvo, int32_t step) const {
  // Only a score above the best so far changes anything: the candidate's board is kept
  // whatever it scores. A best below allowV is never written, so it matters only as the board
  // a later step of the walk starts from.
  const bool bestSteersTheWalk = settings_.continueFromBest && step + 1 < settings_.steps;
  if (settings_.exactBest || bestSteersTheWalk)
    return bestEvo;
  return std::max(bestEvo, static_cast<float>(settings_.allowV));
}

float CreateStageManager::Score(const GameUtil& board, float toBeat) const {
  CappedSearchResultRoot holder(settings_.nodeLimit, toBeat, board.GetAbleCount());
  // The score needs only how many sequences there are.
  holder.clearRoot.CountOnly();
  holder.nonClearRoot.CountOnly();
  // The board's lists were just rebuilt, so a copy is the board its stage string would make.
  GameUtil copy(board);
  std::vector<EraseSearchResult> path;
  HashDictionary memo;
  CreateStageUtil::ClearSearchSingle(copy, path, memo, holder);
  return holder.Evolute(board);
}

float CreateStageManager::StageScore(const std::string& stage) const {
  GameUtil board(stage);
  return Score(board, std::numeric_limits<float>::lowest());
}

std::optional<CreateStageManager::HoResult> CreateStageManager::RandomRvoSim(
    const std::string& data, float toBeat, std::string* error) const {
  try {
    GameUtil g(data);
    for (int n = 0; n < settings_.swapsPerStep; ++n)
      CreateStageUtil::BoardShaping(g);
    g.CreateTypeSet();
    const float evo = Score(g, toBeat);
    return HoResult{std::move(g), evo};
  } catch (const std::exception& e) {
    std::string message = fmt::format("RandomRvoSim: {}", e.what());
    if (error)
      *error = message;
    AddLog(std::move(message));
    return std::nullopt;
  }
}

int32_t CreateStageManager::Coro(const std::atomic<bool>& stop,
                                 const std::function<void(const Progress&)>& onProgress) {
  std::atomic<int32_t> nextAttempt{0};
  std::atomic<int32_t> written{0};
  std::mutex shared;  // guards the file append, the progress call and the first error
  std::exception_ptr error;
  std::atomic<bool> failed{false};
  const uint64_t baseSeed = settings_.seed.value_or(ClockSeed());
  const int32_t jobs = std::max(1, settings_.jobs);

  auto worker = [&] {
    while (!stop && !failed) {
      const int32_t createCount = nextAttempt.fetch_add(1);
      if (createCount >= settings_.createMax)
        return;
      // Seeded per attempt, so a fixed seed gives the same boards whatever thread runs them.
      CreateStageUtil::Seed(baseSeed + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(createCount));
      try {
        std::optional<GameUtil> best;
        float bestEvo = std::numeric_limits<float>::lowest();
        GameUtil current = NewStartBoard();
        for (int32_t i = 0; i < settings_.steps; ++i) {
          if (stop)
            return;  // the step under way is done; an unfinished attempt writes nothing
          std::string why;
          auto r = RandomRvoSim(
              settings_.continueFromBest && best ? best->ToString() : current.ToString(),
              ScoreThatMatters(best ? bestEvo : std::numeric_limits<float>::lowest(), i), &why);
          if (!r)
            throw std::runtime_error(why);
          current = std::move(r->gameUtil);
          if (current.IsFullBoard() && bestEvo < r->evo) {
            best = current;
            bestEvo = r->evo;
            if (bestEvo >= static_cast<float>(settings_.allowV))
              break;
          }
          if (onProgress) {
            std::lock_guard lock(shared);
            onProgress({createCount, settings_.createMax, i, bestEvo, written.load()});
          }
          if (settings_.waitMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(settings_.waitMs));
          }
        }
        if (best && bestEvo >= static_cast<float>(settings_.allowV)) {
          // Both lines in one write, so a stopped run never leaves half a pair.
          const std::string text = fmt::format("{}\n{}\n", bestEvo, best->ToString());
          std::lock_guard lock(shared);
          // A board that cannot be saved ends the run: the next ones could not be either.
          if (!TextManager::SaveText("/StageData.txt", text, true))
            throw std::runtime_error(TextManager::LastError());
          ++written;
        }
        if (settings_.waitMs > 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(settings_.waitMs));
        }
      } catch (...) {
        std::lock_guard lock(shared);
        if (!error)
          error = std::current_exception();
        failed = true;
        return;
      }
    }
  };

  {
    auto threads = StartWorkers(jobs - 1, worker);
    worker();
  }
  DrainLog();
  if (error)
    std::rethrow_exception(error);
  return written;
}

bool CreateStageManager::CreateAnswer(GameMode minMode, const std::vector<std::string>* table,
                                      const std::function<void(size_t, size_t)>& onProgress) {
  CurrentSelection().gameMode = minMode;
  const std::vector<std::string>* stages = table ? table : StageData::Data();
  if (!stages)
    throw std::runtime_error("no stage table for this mode");

  std::vector<std::string> lines(stages->size());
  std::vector<std::string> failures(stages->size());
  std::atomic<size_t> done{0};
  std::mutex progressMutex;
  // The searches are independent and deterministic, so the lines do not depend on the threads.
  ParallelFor(stages->size(), settings_.jobs, [&](size_t n) {
    try {
      ClearSearchResultRoot holder;
      GameUtil board((*stages)[n]);
      std::vector<EraseSearchResult> path;
      HashDictionary memo;
      CreateStageUtil::ClearSearchSingle(board, path, memo, holder);
      if (holder.clearRoot.empty()) {
        failures[n] = "no clear order found within the search limits";
      } else {
        lines[n] = FormatAnswerLine(holder.clearRoot.front());
      }
    } catch (const std::exception& e) {
      failures[n] = e.what();
    }
    const size_t finished = ++done;
    if (onProgress) {
      std::lock_guard lock(progressMutex);
      onProgress(finished, stages->size());
    }
  });

  for (size_t n = 0; n < failures.size(); ++n) {
    if (!failures[n].empty()) {
      throw std::runtime_error(fmt::format("stage {}: {}", n, failures[n]));
    }
  }
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += '\n';
  }
  const std::string tag = GetTypeTag(minMode);
  // Replaced, not appended: a second run must not leave a second copy that no reader uses.
  const bool saved = TextManager::SaveText("/AnswerData" + tag + ".txt", text, false);
  DebugLog("Create Answer Finish " + tag);
  return saved;
}

size_t CreateStageManager::LoadAnswer() {
  const auto text = TextManager::TryReadText("/AnswerData.txt");
  if (!text)
    throw std::runtime_error(TextManager::LastError());
  const size_t answers = ParseAnswerText(*text).size();
  DebugLog(fmt::format("{:%Y/%m/%d %H:%M:%S}", fmt::localtime(std::time(nullptr))));
  return answers;
}

void CreateStageManager::Test() {
  ClearSearchResultRoot holder;
  GameUtil board(kTestStage);
  std::vector<EraseSearchResult> path;
  HashDictionary memo;
  CreateStageUtil::ClearSearchSingle(board, path, memo, holder);
  for (const auto& sequence : holder.clearRoot) {
    std::string line;
    for (const auto& e : sequence) {
      line += e.origin.ToString() + " : " + e.target.ToString() + " ";
    }
    DebugLog(line);
  }
  DebugLog(fmt::format("clearCount{0}", holder.clearStatus.clearCount));
  DebugLog(fmt::format("nonClearCount{0}", holder.clearStatus.nonClearCount));
}

void CreateStageManager::TestComb() {
  const std::vector<int> numbers{1, 2, 3, 4, 5, 6, 7};
  size_t count = 0;
  for (auto perm : CombinationExtentions::Perm(numbers)) {
    std::vector<int> copy(perm.begin(), perm.end());
    count += copy.size() == numbers.size();
  }
  DebugLog("a");
}

void CreateStageManager::TestHash() {
  // Two equal boards are two objects: their grids hash apart, which is why the solver keys
  // positions by board key text instead.
  const GameUtil first(kTestStage);
  const GameUtil second(kTestStage);
  DebugLog(std::to_string(std::hash<const void*>{}(first.Cells().data())));
  DebugLog(std::to_string(std::hash<const void*>{}(second.Cells().data())));
}

std::optional<std::vector<EraseSearchResult>> FirstClearOrder(const std::string& stage) {
  FirstClearSearchResultRoot holder;
  GameUtil board(stage);
  std::vector<EraseSearchResult> path;
  HashDictionary memo;
  CreateStageUtil::ClearSearchSingle(board, path, memo, holder);
  if (holder.clearRoot.empty())
    return std::nullopt;
  return holder.clearRoot.front();
}

}  // namespace pairpath
