#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/game_util.h"
#include "board/posi.h"
#include "stages/game_mode.h"
#include "stages/stage_data.h"

namespace pairpath::play {

// What a play starts from: the stage, its mode and what the store knew of it when it was loaded.
struct PlayStart {
  std::string stageSource;
  bool answerMode = false;
  GameMode gameMode = GameMode::normal66;
  int32_t stage = 0;        // 0-based index in the mode's table
  bool unsolved = false;    // stored state of the stage is Select
  bool nextLocked = false;  // stored state of the next stage is Lock
  AnswerSequence answer;    // the stored answer; empty when there is none
};

// Why a command changed nothing.
enum class Refusal {
  None,
  NotATile,  // an empty cell, a fixed block or a cell off the board
  NoPath,    // a pair of one kind that cannot be joined now
  Cleared,   // the stage is solved: nothing left to undo, hint or search
  NothingToUndo,
  NormalMode,  // only answer mode shows the answer and searches
  AnswerMode,  // a play of a solved or given-up stage cannot be given up
};

// The lines hint mode draws for chosen cells: the pairs a removal of them would open (drawn in
// blue) and the pairs they can go with now (red).
struct HintLines {
  std::vector<EraseSearchResult> opened;
  std::vector<EraseSearchResult> partners;
};

// One stored answer step's mark on a tile. number is -1 while the numbers are hidden.
struct AnswerMark {
  Posi cell;
  int32_t number = 0;
  bool due = false;
  friend bool operator==(const AnswerMark&, const AnswerMark&) = default;
};

// What a clear asks the store and the play log for.
struct Cleared {
  int32_t stage = 0;
  bool unlockNext = false;  // store Select for the next stage
  bool firstSolve = false;  // store PerfectClear, pay the reward, send the record
  int32_t reward = 0;
  std::string record;  // the play-log record, set for a first solve
  friend bool operator==(const Cleared&, const Cleared&) = default;
};

struct GaveUp {
  Refusal why = Refusal::None;  // None: store and send it
  int32_t stage = 0;
  bool unlockNext = false;
  std::string record;
  friend bool operator==(const GaveUp&, const GaveUp&) = default;
};

// A stage to load: the same one (restart) or the next, and in which mode.
struct StageToLoad {
  int32_t stage = 0;
  bool answerMode = false;
  friend bool operator==(const StageToLoad&, const StageToLoad&) = default;
};

// What a tap did.
struct TapEvent {
  enum class Kind { Refused, Selected, Deselected, Erased };
  Kind kind = Kind::Refused;
  Refusal why =
      Refusal::None;  // set for Refused; NoPath also for a Selected that was a failed pair
  Posi cell;
  std::optional<Posi> lowered;  // the tile selected before, which goes down
  // Erased: the pair's path (origin, bends, target) and the kind it had.
  EraseSearchResult path;
  int32_t tileKind = 0;
  // A pair of one kind (erased or not): the lines hint mode shows for it before the erase.
  HintLines attempt;
  std::optional<Cleared> cleared;
};

struct UndoEvent {
  Refusal why = Refusal::None;  // None: undone
  EraseSearchResult path;
  int32_t kind = 0;
  std::optional<Posi> lowered;  // the selection it dropped
};

struct SearchResult {
  bool succeeded = false;  // nothing failed and the search stayed within its limits
  int64_t clearCount = 0;
  int64_t nonClearCount = 0;
  std::string error;  // what failed, for the log
};

// One play of one stage: the selection, erase and undo, hint mode, the stored answer, the search
// and the clear decision. The board changes when a command is accepted; the screen shows the
// events afterwards at its own pace. Builds throw std::invalid_argument on a malformed stage.
class PlaySession {
 public:
  static constexpr int32_t kClearReward = 10;

  explicit PlaySession(PlayStart start);

  const GameUtil& Board() const { return board_; }
  std::optional<Posi> Selected() const { return selected_; }
  bool AnswerMode() const { return start_.answerMode; }
  bool IsClear() const { return clear_; }
  bool HintMode() const { return hintMode_; }
  bool UseHint() const { return useHint_; }
  bool AnswerView() const { return answerView_; }
  int32_t Stage() const { return start_.stage; }

  // Commands.
  TapEvent Tap(Posi cell);
  // Drops the selection; false when there was none.
  bool Deselect();
  UndoEvent Undo();
  // The clear a board that starts solved makes at once.
  std::optional<Cleared> ClearAtStart();
  // Refused after the clear; otherwise hint mode is switched.
  Refusal ToggleHint();
  Refusal ToggleAnswerView();
  GaveUp GiveUp();
  // The position to search from (a stage string), or why not.
  Refusal SearchRefusal() const;
  std::string SearchPosition() const { return board_.ToString(); }
  // Runs the clear search on a board of its own built from the text; a failure counts as failed.
  static SearchResult Search(const std::string& position);
  StageToLoad Restart() const;
  // The next stage of a table of tableSize stages, when it can be played from here.
  std::optional<StageToLoad> Next(int32_t tableSize, bool nextUnsolved) const;

  // What the views show of the present state.
  // Pairs hint mode tints (both ends of each); empty outside hint mode and after the clear.
  std::vector<EraseSearchResult> HintPairs() const;
  // Hint mode on and nothing can go: the no-erase panel shows.
  bool NoEraseShown() const;
  // Outside hint mode, tiles are left and nothing can go.
  bool Stuck() const;
  // The lines for the cells in hint mode; empty outside it.
  HintLines HintLinesFor(const std::vector<Posi>& cells);
  // The tiles of the selection's kind, itself included, in hint mode.
  std::vector<Posi> EqualCells() const;
  // The stored answer's marks in answer mode; empty in normal mode or when the answer does not
  // fit this board (AnswerFits).
  std::vector<AnswerMark> AnswerMarks() const;
  // The stored answer, when it arrives after the start (the browser fetches it).
  void SetStoredAnswer(AnswerSequence answer) { start_.answer = std::move(answer); }
  bool AnswerFits() const;

  static std::string ClearRecord(GameMode mode, bool useHint, int32_t stage);
  static std::string GiveUpRecord(GameMode mode, bool useHint, int32_t stage);

 private:
  bool IsTile(Posi cell) const;
  Cleared MakeClear();

  PlayStart start_;
  GameUtil board_;
  std::optional<Posi> selected_;
  bool clear_ = false;
  bool hintMode_ = false;
  bool useHint_ = false;
  bool answerView_ = true;
};

}  // namespace pairpath::play
