#include "scenes/app_tour.h"

#include <algorithm>

#include "app/main_manager.h"
#include "app/save_data.h"
#include "engine/input.h"
#include "scenes/advert_tour.h"
#include "scenes/game_probe.h"
#include "solver/create_stage_util.h"
#include "stages/game_mode.h"
#include "stages/stage_data.h"

namespace pairpath::scenes {

namespace {
using Action = std::function<bool(engine::Driver&, std::string&)>;

// Esc or the system back key.
bool PressTheBackKey(engine::Driver& d, std::string&) {
  d.PressBack();
  return true;
}

// --- the game screen ---

MyGameManager* Game(engine::Driver& d, std::string& error) {
  MyGameManager* game = FindGame(d.GetWorld());
  if (!game || !game->gameUtil)
    error = "no game board on screen";
  return game && game->gameUtil ? game : nullptr;
}

bool TapTile(engine::Driver& d, const MyGameManager& game, Posi p, std::string& error) {
  if (d.Tap(TilePath(game, p)))
    return true;
  error = d.LastError();
  return false;
}

// Stage 1 of a mode, from the stage list as a player opens it, in normal mode.
Action StartStage(GameMode mode) {
  return [mode](engine::Driver&, std::string& error) {
    if (!MainManager::instance) {
      error = "no app manager";
      return false;
    }
    CurrentSelection().gameMode = mode;
    MainManager::instance->GameStart(0, false);
    return true;
  };
}

bool SelectFirstPairOrigin(engine::Driver& d, std::string& error) {
  MyGameManager* game = Game(d, error);
  const auto pair = game ? FirstPair(*game) : std::nullopt;
  if (!pair) {
    error = "no pair to erase";
    return false;
  }
  return TapTile(d, *game, pair->origin, error);
}

// Taps the partner of the selected tile.
bool TapPartner(engine::Driver& d, std::string& error) {
  MyGameManager* game = Game(d, error);
  if (!game || !game->nowOrigin) {
    error = "nothing selected";
    return false;
  }
  const Posi from = game->nowOrigin->posi();
  for (const EraseSearchResult& r : game->gameUtil->SearchErasePosiAll()) {
    if (r.origin == from)
      return TapTile(d, *game, r.target, error);
    if (r.target == from)
      return TapTile(d, *game, r.origin, error);
  }
  error = "the selected tile has no partner";
  return false;
}

bool TapBlockedPair(engine::Driver& d, std::string& error) {
  MyGameManager* game = Game(d, error);
  const auto pair = game ? BlockedPair(*game) : std::nullopt;
  if (!pair) {
    error = "no two equal tiles without a path";
    return false;
  }
  if (!TapTile(d, *game, pair->first, error))
    return false;
  d.Advance(0.4f);
  return TapTile(d, *game, pair->second, error);
}

// Taps both tiles of a pair and lets the erase finish.
bool TapPair(engine::Driver& d, const EraseSearchResult& pair, std::string& error) {
  MyGameManager* game = Game(d, error);
  if (!game)
    return false;
  const int32_t turn = game->gameUtil->Turn();
  if (!TapTile(d, *game, pair.origin, error))
    return false;
  d.Advance(0.3f);
  if (!TapTile(d, *game, pair.target, error))
    return false;
  d.Advance(0.7f);
  if (game->gameUtil->Turn() != turn + 1) {
    error = "the pair " + pair.origin.ToString() + " " + pair.target.ToString() + " did not go";
    return false;
  }
  return true;
}

// The next count steps of the stored answer, by taps (a greedy order soon runs into a dead end
// on the larger boards).
Action ErasePairs(int count) {
  return [count](engine::Driver& d, std::string& error) {
    MyGameManager* game = Game(d, error);
    const AnswerTable* table = StageData::AnswerData();
    const int32_t stage = CurrentSelection().nowSelectStage;
    if (!game || !table || stage >= static_cast<int32_t>(table->size())) {
      error = error.empty() ? "no stored answer" : error;
      return false;
    }
    const AnswerSequence& steps = (*table)[stage];
    const size_t from = static_cast<size_t>(game->gameUtil->Turn());
    for (size_t k = from; k < steps.size() && k < from + count; ++k)
      if (!TapPair(d, steps[k], error))
        return false;
    return true;
  };
}

// Plays an erase order that ends with tiles left and nothing to erase.
bool PlayIntoADeadEnd(engine::Driver& d, std::string& error) {
  MyGameManager* game = Game(d, error);
  if (!game)
    return false;
  GameUtil copy(game->gameUtil->ToString());
  std::vector<EraseSearchResult> path;
  HashDictionary memo;
  ClearSearchResultRoot root;
  CreateStageUtil::ClearSearch(copy, path, memo, root);
  if (root.nonClearRoot.empty()) {
    error = "this position has no dead end";
    return false;
  }
  for (const EraseSearchResult& pair : root.nonClearRoot[0])
    if (!TapPair(d, pair, error))
      return false;
  return true;
}

// Taps the stored answer's pairs from the start of the stage.
bool PlayTheAnswer(engine::Driver& d, std::string& error) {
  const AnswerTable* table = StageData::AnswerData();
  const int32_t stage = CurrentSelection().nowSelectStage;
  if (!table || stage >= static_cast<int32_t>(table->size())) {
    error = "no stored answer";
    return false;
  }
  for (const EraseSearchResult& pair : (*table)[stage])
    if (!TapPair(d, pair, error))
      return false;
  return true;
}

// Hint mode on, and a tile selected whose removal opens other pairs: red and blue lines.
bool HintWithLines(engine::Driver& d, std::string& error) {
  MyGameManager* game = Game(d, error);
  // The hint switch waits for any tile animation (a refused pair's shake) to end.
  d.Advance(0.3f);
  if (!game || !d.Tap("Canvas/Controls/Hint")) {
    error = error.empty() ? d.LastError() : error;
    return false;
  }
  d.Advance(0.5f);
  GameUtil copy(game->gameUtil->ToString());
  for (const EraseSearchResult& pair : game->gameUtil->SearchErasePosiAll()) {
    const Posi p[] = {pair.origin};
    if (!copy.DifferenceSearch(p).empty())
      return TapTile(d, *game, pair.origin, error);
  }
  error = "no tile whose removal opens a pair";
  return false;
}

Action Sequence(std::vector<Action> actions, float gap) {
  return [actions, gap](engine::Driver& d, std::string& error) {
    for (const Action& a : actions) {
      if (!a(d, error))
        return false;
      d.Advance(gap);
    }
    return true;
  };
}

// Taps a pair whose path runs along the empty frame, and stops while the path still shows.
bool TapFramePair(engine::Driver& d, std::string& error) {
  MyGameManager* game = Game(d, error);
  if (!game)
    return false;
  const Posi size = game->gameUtil->Size();
  const auto onFrame = [size](Posi p) {
    return p.y == 0 || p.x == 0 || p.y == size.y - 1 || p.x == size.x - 1;
  };
  for (const EraseSearchResult& r : game->gameUtil->SearchErasePosiAll()) {
    if (std::none_of(r.root.begin(), r.root.end(), onFrame))
      continue;
    if (!TapTile(d, *game, r.origin, error))
      return false;
    d.Advance(0.3f);
    return TapTile(d, *game, r.target, error);
  }
  error = "no pair with a path along the frame";
  return false;
}

Action Keys(std::vector<engine::Key> keys) {
  return [keys](engine::Driver& d, std::string&) {
    for (engine::Key k : keys)
      d.PressKey(k);
    return true;
  };
}

// The last stage of a mode in answer mode: nothing comes after it.
Action StartLastStage(GameMode mode) {
  return [mode](engine::Driver&, std::string& error) {
    CurrentSelection().gameMode = mode;
    const std::vector<std::string>* table = StageData::Data();
    if (!MainManager::instance || !table || table->empty()) {
      error = "no stage table";
      return false;
    }
    MainManager::instance->GameStart(static_cast<int32_t>(table->size()) - 1, true);
    return true;
  };
}

void GameSteps(std::vector<TourStep>& steps) {
  const std::string board = "Canvas/Board";
  const float fades = 1.6f;
  steps.push_back({"game-6x6", "start", StartStage(GameMode::normal66), fades, "Game", board});
  // The first key brings the cursor up on the top-left cell; then two right and one down.
  steps.push_back(
      {"game-6x6", "keyboard",
       Keys({engine::Key::Right, engine::Key::Right, engine::Key::Right, engine::Key::Down}), 0.2f,
       "Game", "Canvas/Board/Content/KeyCursor"});
  steps.push_back({"game-6x6", "selected", SelectFirstPairOrigin, 0.4f, "Game", board});
  // Mid-way through the vanish, with the red path still drawn.
  steps.push_back({"game-6x6", "erase-path", TapPartner, 0.25f, "Game", board});
  steps.push_back({"game-6x6", "undo", TapStep("Canvas/Controls/Undo"), 1.0f, "Game", board});
  // Mid-shake of the second tile.
  steps.push_back({"game-6x6", "wrong-pair", TapBlockedPair, 0.3f, "Game", board});
  steps.push_back({"game-6x6", "hint", HintWithLines, 0.5f, "Game", board});
  steps.push_back({"game-6x6", "mid-play", ErasePairs(6), 0.2f, "Game", board});
  // Hint mode is still on from the step before.
  steps.push_back({"game-6x6", "no-erase", PlayIntoADeadEnd, 0.3f, "Game", "Canvas/NoErase"});
  // Out of hint mode the same dead end shows the quiet note instead.
  steps.push_back(
      {"game-6x6", "stuck-note",
       Sequence({TapStep("Canvas/NoErase/Close"), TapStep("Canvas/Controls/Hint")}, 0.2f), 0.3f,
       "Game", "Canvas/StuckNote"});
  steps.push_back({"game-6x6", "give-up", TapStep("Canvas/Controls/Normal/GiveUp"), 0.3f, "Game",
                   "Canvas/GiveUpDialog"});
  steps.push_back({"game-6x6", "give-up-keys", Keys({engine::Key::Tab, engine::Key::Tab}), 0.2f,
                   "Game", "Canvas/GiveUpDialog/Box/No/KeyFocus"});
  steps.push_back({"game-6x6", "answer", TapStep("Canvas/GiveUpDialog/Box/Yes"), fades, "Game",
                   "Canvas/Controls/AnswerMode"});
  steps.push_back({"game-6x6", "search-yes", TapStep("Canvas/Controls/AnswerMode/Search"), 0.5f,
                   "Game", "Canvas/SearchResult"});
  steps.push_back({"game-6x6", "search-no",
                   Sequence({TapStep("Canvas/SearchResult/Box/Close"), PlayIntoADeadEnd,
                             TapStep("Canvas/Controls/AnswerMode/Search")},
                            0.2f),
                   0.3f, "Game", "Canvas/SearchResult"});
  steps.push_back({"game-8x8", "start", StartStage(GameMode::normal88), fades, "Game", board});
  steps.push_back({"game-8x8", "mid-play", ErasePairs(10), 0.2f, "Game", board});
  // The answer's numbers at the smallest pitch, with the due pair and the hint tint beside them.
  steps.push_back(
      {"game-8x8", "answer",
       Sequence({TapStep("Canvas/Controls/Normal/GiveUp"), TapStep("Canvas/GiveUpDialog/Box/Yes")},
                fades),
       0.2f, "Game", "Canvas/Controls/AnswerMode"});
  steps.push_back({"game-8x8", "answer-hint",
                   Sequence({ErasePairs(3), TapStep("Canvas/Controls/Hint")}, 0.2f), 0.5f, "Game",
                   board});
  // A path round the edge: the cut frame still shows all of it.
  steps.push_back({"game-8x8", "frame-path", TapFramePair, 0.25f, "Game", board});
  steps.push_back({"game-block", "start", StartStage(GameMode::block77), fades, "Game", board});
  steps.push_back({"game-block", "mid-play", ErasePairs(8), 0.2f, "Game", board});
  // The first clear of the install asks for a review; the next picture shows what is under it.
  steps.push_back({"game-block", "review",
                   Sequence({TapStep("Canvas/Controls/Restart"), PlayTheAnswer}, fades), 1.5f,
                   "Game", "Canvas/ReviewDialog"});
  steps.push_back({"game-block", "clear", TapStep("Canvas/ReviewDialog/Box/Close"), 0.3f, "Game",
                   "Canvas/Reward"});
  // Undo and Hint are dead after the clear.
  steps.push_back({"game-block", "after-clear", TapStep("Canvas/Reward/Close"), 0.3f, "Game",
                   "Canvas/ClearBanner"});
  // Next is dead on the last stage.
  steps.push_back({"game-last", "answer", StartLastStage(GameMode::normal66), fades, "Game",
                   "Canvas/Controls/AnswerMode/Next"});
}

// A player some way into the game, so the menus show every stage state: 23 stages of the 6×6 mode
// done (every fifth given up), the 24th open, and a few of the 8×8 mode.
bool SeedProgress(engine::Driver&, std::string&) {
  Selection& selection = CurrentSelection();
  const GameMode before = selection.gameMode;
  selection.gameMode = GameMode::normal66;
  for (int32_t i = 0; i < 23; ++i)
    SaveData::SetStageState(i, i % 5 == 3 ? StageState::AnswerClear : StageState::PerfectClear);
  SaveData::SetStageState(23, StageState::Select);
  selection.gameMode = GameMode::normal88;
  for (int32_t i = 0; i < 4; ++i)
    SaveData::SetStageState(i, StageState::PerfectClear);
  SaveData::SetStageState(4, StageState::Select);
  selection.gameMode = before;
  return true;
}

// The shop: a player who bought two backgrounds before the first-visit recount, so the list shows
// owned, affordable and too-dear entries; then a preview, a purchase and the bought background in
// use on the mode select.
void ShopSteps(std::vector<TourStep>& steps) {
  const auto ownTwoThenBack = [](engine::Driver& d, std::string& error) {
    SaveData::SetHaveBackGround(1, true);
    SaveData::SetHaveBackGround(3, true);
    return TapStep("Canvas/Back")(d, error);
  };
  steps.push_back(
      {"modes", "with-tickets", ownTwoThenBack, 1.6f, "StageTypeSelect", "Canvas/Shop"});
  steps.push_back({"shop", "list", TapStep("Canvas/Shop"), 1.6f, "Shop", "Canvas/List/Entry12"});
  steps.push_back(
      {"shop", "preview", TapStep("Canvas/List/Entry4/View"), 0.3f, "Shop", "Canvas/Preview"});
  const auto closeThenBuy = [](engine::Driver& d, std::string& error) {
    return TapStep("Canvas/Preview/Close")(d, error) && TapStep("Canvas/List/Entry5/Buy")(d, error);
  };
  steps.push_back({"shop", "bought", closeThenBuy, 0.35f, "Shop", "Canvas/BuyEnd/Panel"});
  steps.push_back({"shop", "bought-list", TapStep("Canvas/BuyEnd/Panel/Close"), 1.0f, "Shop",
                   "Canvas/List/Entry5/Have/Use"});
  steps.push_back({"shop", "selected", TapStep("Canvas/List/Entry5/Have/Use"), 0.3f, "Shop",
                   "Canvas/List/Entry5/Have/InUse"});
  steps.push_back({"modes", "new-background", TapStep("Canvas/Back"), 1.6f, "StageTypeSelect",
                   "Canvas/Modes/Mode0"});
}
}  // namespace

void AppSteps(std::vector<TourStep>& steps) {
  // A scene change takes two fades of 0.7 s; a page of buttons about 1.4 s more.
  steps.push_back({"boot", "start", nullptr, 0.0f, "Boot", ""});
  steps.push_back({"title", "start", SeedProgress, 0.5f, "Title", "Canvas/Start"});
  // Esc on the title asks before the desktop program ends.
  steps.push_back(
      {"title", "quit-question", PressTheBackKey, 0.3f, "Title", "Canvas/QuitDialog/Box"});
  steps.push_back(
      {"title", "quit-kept", TapStep("Canvas/QuitDialog/Box/Stay"), 0.3f, "Title", "Canvas/Start"});
  steps.push_back(
      {"modes", "start", TapStep("Canvas/Start"), 1.6f, "StageTypeSelect", "Canvas/Modes/Mode0"});
  steps.push_back({"stages", "opening-page", TapStep("Canvas/Modes/Mode0"), 3.0f, "StageSelect",
                   "Canvas/Grid/Button19"});
  steps.push_back({"stages", "previous-page", TapStep("Canvas/Pager/Prev"), 2.6f, "StageSelect",
                   "Canvas/Grid/Button19"});
  steps.push_back({"game", "help", TapStep("Canvas/Grid/Button3"), 1.6f, "Game", "Canvas/Help"});
  steps.push_back(
      {"game", "answer-mode", TapStep("Canvas/Help/Box/Close"), 0.3f, "Game", "Canvas/Board"});
  steps.push_back(
      {"stages", "back", TapStep("Canvas/Back"), 3.0f, "StageSelect", "Canvas/Grid/Button0"});
  // Adverts: the banner strip, the interstitial and its close control.
  AdvertSteps(steps);
  ShopSteps(steps);
  GameSteps(steps);
}

}  // namespace pairpath::scenes
