#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/game_util.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/picture.h"
#include "engine/sequence.h"
#include "engine/template.h"
#include "engine/text.h"
#include "game/block_obje.h"
#include "game/line_obje.h"
#include "play/play_session.h"
#include "stages/game_mode.h"

namespace pairpath {

// The game screen's controller: builds one tile view per board cell of the selected stage, passes
// the controls' presses to the play's rules (play::PlaySession) and shows what they decided: the
// selection, erases and undos, the hints, the stored answer, the search and the clear with its
// reward, which it writes to the store.
class MyGameManager : public engine::Component {
 public:
  // The stage request; both refer to the current selection, which the app manager fills before it
  // loads the screen, so a fresh load always knows which stage to build and in which mode.
  static std::string& StageSource() { return CurrentSelection().stageSource; }
  static bool& AnswerMode() { return CurrentSelection().answerMode; }

  // Sound effect of a refused pair.
  static constexpr int kRefuseSound = 3;

  // Colours of the drawn paths.
  static constexpr engine::Color kEraseLine{1, 0, 0, 1};
  static constexpr engine::Color kDifferenceLine{0, 0, 1, 0.4f};
  static constexpr engine::Color kPartnerLine{1, 0, 0, 0.4f};
  static constexpr engine::Color kHintOn{1, 0.92f, 0.016f, 1};

  // Board and views. The board is the play session's; its views catch up with it. hintMode,
  // useHint and answerView copy the session's after each command; isClear is set when the clear
  // is shown, after the last pair's "Erase".
  const GameUtil* gameUtil = nullptr;
  std::vector<std::vector<BlockObje*>> blockObjes;  // [row][column]
  std::vector<BlockObje*> blockObjeList;            // creation order
  engine::Template<BlockObje> blockTemplate;
  float interval_Y = 124;
  float interval_X = 104;
  engine::Node* clearObje = nullptr;
  engine::Node* content = nullptr;
  bool isClear = false;
  engine::Text* stageNumText = nullptr;
  engine::Node* helpDialog = nullptr;
  engine::Node* noEraseDialog = nullptr;
  std::vector<engine::Node*> normalModeObje;
  std::vector<engine::Node*> answerModeObje;
  engine::Text* answerButtonText = nullptr;
  bool answerView = true;
  engine::PictureRef blockSprite;
  std::vector<engine::PictureRef> haiSprites;  // kind k at index k - 1
  BlockObje* nowOrigin = nullptr;
  std::vector<BlockObje*> hintBlock;
  engine::Template<LineObje> lineObjeTemplate;
  std::vector<LineObje*> lineObjesList;
  std::vector<BlockObje*> equalBlock;
  engine::Text* hintText = nullptr;
  bool hintMode = false;
  std::vector<LineObje*> differenceLineObje;
  bool useHint = false;
  engine::Node* clearGetTicketRoot = nullptr;
  engine::Text* clearGetTicketNum = nullptr;
  engine::Node* searchButton = nullptr;
  engine::Node* searchLoading = nullptr;
  engine::Node* searchResultDialog = nullptr;
  engine::Text* searchResultText = nullptr;
  engine::Node* reviewDialog = nullptr;
  // The give-up confirmation and its button, the review button (hidden without a store address) and
  // every panel that Esc or the back key closes, lowest first.
  engine::Node* giveUpDialog = nullptr;
  engine::Node* giveUpButton = nullptr;
  engine::Node* reviewButton = nullptr;
  std::vector<engine::Node*> panels;
  // The quiet note outside hint mode that the last erase left no pair; it takes no touches.
  engine::Node* stuckNote = nullptr;
  // The controls that can be dead: shown dimmed and silent while they would do nothing.
  engine::Button* undoButton = nullptr;
  engine::Button* hintButton = nullptr;
  engine::Button* restartButton = nullptr;
  engine::Button* searchControl = nullptr;
  std::vector<engine::Button*> nextButtons;
  // Keyboard play: the cursor on the board (a child of `content`) and the mark on a panel's
  // focused button. Both hidden until a key is pressed, and again at the next touch or click.
  engine::Node* keyCursor = nullptr;
  engine::Node* keyFocus = nullptr;

  // Controls.
  void BlockObjeUp(BlockObje* obje);
  void EmptyPointTap();
  void Reverse();
  void StageReset();
  void CallSe(int num);
  void Hint();
  void ChengeAnswerView();
  void Search();
  // The busy indicator's close control: drops the search that has not run yet.
  void CancelSearch();
  // Opens the confirmation; GiveUp() is its yes.
  void AskGiveUp();
  void GiveUp();
  void GoNextStage();
  void StageSelect();
  void Review();
  // Esc or the back key: closes the topmost open panel, else goes back to the list.
  void OnBack();
  // A key of keyboard play (engine::Input::key).
  void OnKey(engine::Key key);
  // Dims the controls that would do nothing now and makes them silent.
  void RefreshControls();
  // Shows the stuck note exactly when, outside hint mode, no pair can go and tiles are left.
  void StuckNoteUpdate();

  // The cell under the keyboard cursor (in the play area: the frame is never under it) and
  // whether the cursor shows.
  Posi CursorCell() const { return cursor_; }
  bool CursorShown() const { return keyboardPlay_; }
  // The button a panel's keyboard focus is on; null when no panel takes the keys.
  engine::Button* FocusedButton();

  bool IsAnyAnimating() const;
  // false when no board could be built from the stage source.
  bool SetUp();
  bool MoveEndCheck();
  // Shows an erase the session has accepted: the path, both tiles vanishing, then the answer marks,
  // the clear, the hints and finish(true).
  void Erase(BlockObje* origin, BlockObje* target, const EraseSearchResult& path,
             std::optional<play::Cleared> cleared, std::function<void(bool)> finish);
  void Clear(const play::Cleared& cleared);
  // The rules of this play; null when no board could be built.
  const play::PlaySession* Session() const { return session_.get(); }

  // Line pieces.
  std::vector<LineObje*> InitLineObje(const EraseSearchResult& searchResult, engine::Color color,
                                      bool hideStart);
  LineObje* CreateLineObje(Posi position, Posi one, Posi twe, engine::Color color);
  LineObje* GetNonActiveLineObje();

  // Hints and the stored answer.
  void SetAnswer(int answer = 0);
  void AnswerBottonUpdate();
  void HintLayoutUpdate();
  void HintUpdate();
  void HintReset();
  void ResetEqualBlock();
  void SetDifference(std::span<BlockObje* const> objes);
  void RefreshDifferenceLineObje();

  // Developer aids.
  void DebugClear();
  static std::string GetHierarchyPath(const engine::Node* self);

  // The record texts of the play log, e.g. "MC4", "BH0", "SG12", "MHG3".
  static std::string ClearRecord(bool useHint, int32_t stage);
  static std::string GiveUpRecord(bool useHint, int32_t stage);
  // What the solvability search found from a position (a stage string).
  using SearchOutcome = play::SearchResult;
  // Runs on a board of its own built from the text; a failure counts as a failed search.
  static SearchOutcome RunSearch(const std::string& position);
  // How long the last RunSearch took, in milliseconds (the browser test reads it).
  static double lastSearchMs;
  // The search result panel's text; a failed search gives the one failure line.
  static std::string SearchText(bool succeeded, int64_t clearCount, int64_t nonClearCount);
  // What the answer view says when its mode's answers could not be read, and why.
  static std::string AnswersFailedText(const std::string& reason);

  bool IsSearching() const { return searching_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update(float deltaTime) override;
  void OnDestroy() override;

 private:
  void StartUp();
  void OnPress();
  void MoveCursor(Posi step);
  void PressCursorCell();
  // The open panel that takes the arrows, Tab and Enter, topmost first; null when none is open.
  engine::Node* KeyPanel() const;
  std::vector<engine::Button*> PanelButtons(engine::Node* panel) const;
  void ShowKeyMarks();
  void AfterSelect();
  // nowOrigin follows the session's selection.
  void SyncSelection();
  void DrawHintLines(const play::HintLines& lines);
  // The play to start from the stage request and what the store knows of the stage.
  static play::PlayStart PlayStartHere();
  void SetCaption();
  BlockObje* ViewAt(Posi p) const;
  bool SceneChanging() const;
  engine::Sequence ReturnToStageSelect();
  engine::Sequence SearchSequence(std::string position);
  // Marks the stored answer once its mode's answers are here (they may still be on their way
  // from the network), or tells why they could not be read.
  engine::Sequence SetAnswerWhenLoaded();
  engine::Sequence ClearEffect();

  int backListener_ = 0;
  int pointerListener_ = 0;
  int keyListener_ = 0;
  int presses_ = 0;  // pointer presses on this screen
  Posi cursor_{1, 1};
  // Kept over reloads of the screen: a restart by key keeps the cursor on.
  static inline bool keyboardPlay_ = false;
  engine::Node* focusPanel_ = nullptr;
  int focus_ = 0;
  std::unique_ptr<play::PlaySession> session_;
  bool searching_ = false;
  engine::SequenceHandle search_;
};

}  // namespace pairpath
