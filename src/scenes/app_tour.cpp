#include "scenes/app_tour.h"

#include "app/save_data.h"
#include "scenes/advert_tour.h"
#include "stages/game_mode.h"

namespace pairpath::scenes {

std::function<bool(engine::Driver&, std::string&)> LoadStep(std::string scene) {
  return [scene](engine::Driver& d, std::string& error) {
    if (d.LoadScene(scene))
      return true;
    error = d.LastError();
    return false;
  };
}

namespace {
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
  steps.push_back(
      {"modes", "start", TapStep("Canvas/Start"), 1.6f, "StageTypeSelect", "Canvas/Modes/Mode0"});
  steps.push_back({"stages", "opening-page", TapStep("Canvas/Modes/Mode0"), 3.0f, "StageSelect",
                   "Canvas/Grid/Button19"});
  steps.push_back({"stages", "previous-page", TapStep("Canvas/Pager/Prev"), 2.6f, "StageSelect",
                   "Canvas/Grid/Button19"});
  steps.push_back(
      {"game", "start", TapStep("Canvas/Grid/Button3"), 1.6f, "Game", "Canvas/BackToStages"});
  steps.push_back({"stages", "back", TapStep("Canvas/BackToStages"), 3.0f, "StageSelect",
                   "Canvas/Grid/Button0"});
  // Adverts: the banner strip, the interstitial and its close control.
  AdvertSteps(steps);
  ShopSteps(steps);
}

}  // namespace pairpath::scenes
