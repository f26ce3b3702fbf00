// A developer scene for frame measuring: the boot scene's long-lived objects, then the first
// 8×8 stage playing itself (select, erase, undo, over and over), so an erase animation is always
// running: pairpath --scene GameBench --measure-frames 300
#include "app/main_manager.h"
#include "engine/component.h"
#include "engine/node.h"
#include "engine/world.h"
#include "scenes/app_scenes.h"
#include "scenes/game_probe.h"
#include "stages/game_mode.h"
#include "stages/stage_data.h"

namespace pairpath::scenes {

namespace {
class SelfPlay : public engine::Component {
 protected:
  void Start() override {
    node()->DontDestroyOnLoad();
    Selection& s = CurrentSelection();
    s.gameMode = GameMode::normal88;
    s.nowSelectStage = 0;
    s.stageSource = StageData::BigData().front();
    s.answerMode = false;
    world().Scenes().LoadScene("Game");
  }

  void Update(float) override {
    MyGameManager* game = FindGame(world());
    if (!game || !game->gameUtil || game->IsAnyAnimating())
      return;
    if (game->helpDialog && game->helpDialog->ActiveSelf())
      game->helpDialog->SetActive(false);
    if (game->gameUtil->Turn() > 0 && !game->nowOrigin) {
      game->Reverse();
      return;
    }
    const auto pair = FirstPair(*game);
    if (!pair)
      return;
    const Posi p = game->nowOrigin ? pair->target : pair->origin;
    game->BlockObjeUp(game->blockObjes[p.y][p.x]);
  }
};
}  // namespace

void BuildGameBench(engine::Node* root) {
  BuildAppBoot(root);
  // This scene opens the game itself, not the title.
  if (engine::Node* awake = root->Find("AwakeManager"))
    awake->SetActive(false);
  root->AddChild("SelfPlay")->Add<SelfPlay>();
}

}  // namespace pairpath::scenes
