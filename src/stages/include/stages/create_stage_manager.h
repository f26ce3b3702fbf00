#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "board/game_util.h"
#include "stages/game_mode.h"

namespace pairpath {

// How a generator run makes the stages of one mode.
struct GeneratorSettings {
  GameMode mode = GameMode::normal66;
  int32_t createMax = 99;  // attempts, each from a fresh random full board
  int32_t allowV = 300;    // the score a board must reach to be written
  int32_t steps = 30;      // evaluation steps per attempt
  int32_t swapsPerStep = 5;
  // Node limit of the scoring search; a search stopped by it scores -1.
  int32_t nodeLimit = 100000;
  // Each step starts from the best board of the attempt rather than the latest candidate.
  bool continueFromBest = false;
  // Works out in full every score that could become an attempt's best, so that the progress
  // line shows the true best. Otherwise a step whose score stays below allowV stops as soon as
  // that is certain when nothing later depends on it: the boards written are the same.
  bool exactBest = false;
  int32_t jobs = 1;
  int32_t waitMs = 0;  // pause between steps, for a screen that shows progress
  std::optional<uint64_t> seed;

  // The defaults that make good stages of a mode in reasonable time.
  static GeneratorSettings ForMode(GameMode mode);
};

// The developer component that makes stages and their answers.
class CreateStageManager {
 public:
  static constexpr char SplitChar = '@';

  // One evaluation step's result.
  struct HoResult {
    GameUtil gameUtil;
    float evo;
  };

  struct Progress {
    int32_t createCount;
    int32_t createMax;
    int32_t i;
    float bestEvo;
    int32_t written;
  };

  explicit CreateStageManager(GeneratorSettings settings = {}) : settings_(settings) {}

  // The progress line of a run: "{0} / {1} - i{2} evo{3}".
  static std::string ProgressText(const Progress& progress);

  // Runs createMax attempts on settings.jobs threads, appending each board that reaches allowV
  // to "/StageData.txt" as soon as it is found (score line, stage line, one write). Stops after
  // the step under way when `stop` turns true. Returns the number of boards written; an
  // evaluation error or a failed save ends the run with that error.
  int32_t Coro(const std::atomic<bool>& stop,
               const std::function<void(const Progress&)>& onProgress);

  // Five swaps of the board, then its score; nothing after an error (logged to Log and, when
  // `error` is given, put there: the caller's own message, whatever other threads log). A board
  // whose score cannot rise above toBeat may score -1 instead: its search stops as soon as that
  // is certain, since a run only compares a step's score with its best so far.
  std::optional<HoResult> RandomRvoSim(const std::string& data,
                                       float toBeat = std::numeric_limits<float>::lowest(),
                                       std::string* error = nullptr) const;

  // Writes one answer line per stage of the mode's table (the shipped one, or `table`) to
  // "/AnswerData" + tag + ".txt", replacing the file. Leaves the current mode at `minMode`. Throws
  // when a stage has no clear order, writing nothing; false when the file could not be written.
  bool CreateAnswer(GameMode minMode, const std::vector<std::string>* table = nullptr,
                    const std::function<void(size_t done, size_t total)>& onProgress = {});
  bool CreateAnswerMin() { return CreateAnswer(GameMode::normal66); }
  bool CreateAnswerBig() { return CreateAnswer(GameMode::normal88); }
  bool CreateAnswerBlock() { return CreateAnswer(GameMode::block77); }
  // Reads and parses "/AnswerData.txt"; the number of answer lines. Throws on a read error or a
  // malformed line.
  size_t LoadAnswer();

  void Test();
  void TestComb();
  void TestHash();

  // Evaluation messages waiting for the debug log; DrainLog writes and removes them, oldest first.
  static void AddLog(std::string text);
  static void DrainLog();
  static std::vector<std::string> PendingLog();

  const GeneratorSettings& settings() const { return settings_; }

  // The score this run's scoring search gives a stage string, worked out in full (-1 when the
  // search reaches the node limit). The tables keep no scores, so this is how a shipped stage's
  // score is told. Throws on a malformed stage string.
  float StageScore(const std::string& stage) const;

 private:
  GameUtil NewStartBoard() const;
  // The score a step must reach to change what the run writes or where its walk goes.
  float ScoreThatMatters(float bestEvo, int32_t step) const;
  float Score(const GameUtil& board, float toBeat) const;

  GeneratorSettings settings_;
};

// The first clear order of a fresh search of the stage, as the answer generator stores it;
// nothing when the search finds none.
std::optional<std::vector<EraseSearchResult>> FirstClearOrder(const std::string& stage);

}  // namespace pairpath
