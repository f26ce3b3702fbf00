#include <fmt/format.h>

#include "app/button_sound.h"
#include "app/localize_text.h"
#include "app/main_manager.h"
#include "app/stage_select_manager.h"
#include "art/pictures.h"
#include "engine/image.h"
#include "game/my_game_manager.h"
#include "scenes/app_scenes.h"
#include "scenes/menu_style.h"
#include "scenes/ui.h"

namespace pairpath::scenes {

using engine::Color;
using engine::Node;

namespace {
// Every text of the game screen as it stands for now.
struct GameWords {
  Words stage{"ステージ {0}", "Stage {0}"};
  Words play{"通常モード", "Playing"};
  Words answer{"解答モード", "Answer mode"};
  Words coming{"ゲーム画面はまもなく登場します", "The game board is on its way"};
  Words back{"ステージ選択へ", "Back to stages"};
};
}  // namespace

void BuildGamePlaceholder(Node* root) {
  const GameWords words;
  Node* canvas = AddMenuCanvas(root);
  // Unlike BuildGame, this leaves the manager's board, text and panel fields unset.
  canvas->Add<MyGameManager>();

  // Shared by the arrow and the large button; without a MainManager it only plays the sound.
  const auto back = [] {
    CallButtonSE();
    if (MainManager::instance)
      MainManager::instance->SceneChenge("StageSelect");
  };
  AddBackButton(canvas, back);
  AddScreenTitle(canvas, "Title",
                 StageSelectManager::Title(CurrentSelection().gameMode, LocalizeText::IsJap()),
                 {60, 820}, 76);

  Node* panel = Place(canvas, "Panel", {0, 120}, {900, 720});
  panel->Add<engine::Image>(art::Panel());
  // The index counts from 0 and the caption from 1. The wording is picked at run time, hence
  // fmt::runtime, so a bad placeholder shows up only when this runs.
  engine::Text* stage =
      AddLabel(panel, "Stage",
               fmt::format(fmt::runtime(words.stage.Pick()), CurrentSelection().nowSelectStage + 1),
               {0, 230}, {820, 120}, 96, menu::kInk);
  stage->bold = true;
  AddLabel(panel, "Mode", (MyGameManager::AnswerMode ? words.answer : words.play).Pick(), {0, 110},
           {820, 80}, 52, MyGameManager::AnswerMode ? menu::kCleared : menu::kAccent)
      ->bold = true;
  AddImage(panel, "Tile", art::TileBody(), {0, -70}, {120, 148})->raycastTarget = false;
  // Faces count from 1 and wrap: index 0 and index kTileKinds both give face 1.
  AddImage(panel, "Face", art::TileFace(1 + CurrentSelection().nowSelectStage % art::kTileKinds),
           {0, -64}, {92, 92})
      ->raycastTarget = false;
  AddLabel(panel, "Coming", words.coming.Pick(), {0, -250}, {820, 120}, 46, menu::kSoftInk);

  AddButton(canvas, "BackToStages", words.back.jap, words.back.other, {0, -560}, {640, 170},
            menu::kButton, back);
}

}  // namespace pairpath::scenes
