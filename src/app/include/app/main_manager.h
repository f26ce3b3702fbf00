#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_context.h"
#include "app/back_ground_data.h"
#include "engine/component.h"
#include "engine/scene_manager.h"
#include "engine/screen_fade.h"
#include "engine/sequence.h"
#include "services/add_mob_banner.h"
#include "stages/game_mode.h"

namespace pairpath {

// The one long-lived app manager: made in the boot scene, it survives every scene change, opens the
// first stage of each mode, loads the stored answers, starts games and changes scenes with a fade.
class MainManager : public engine::Component {
 public:
  static constexpr InstanceSlot<MainManager, &AppContext::mainManager> instance{};

  // The debug stage every game plays while DebugMode is on.
  static constexpr std::string_view kDebugStage =
      "8|8|0,0,0,0,0,0,0,0,0,36,9,34,13,19,3,0,0,9,19,27,27,33,13,0,0,16,34,27,20,31,6,0,0,6,19,3,"
      "35,19,27,0,0,9,30,31,8,9,8,0,0,16,33,35,20,30,36,0,0,0,0,0,0,0,0,0";

  MainManager();

  engine::ScreenFade* fade = nullptr;
  // Both refer to the process-wide selection, so the stage tables and save keys follow them.
  int32_t& nowSelectStage;
  GameMode& gameMode;
  bool DebugMode = false;
  float fadeTime = 0.7f;
  // The stored answers, one text per mode in GameMode order; each is parsed when its mode's
  // answers are first asked for, so the texts must last the run.
  std::vector<std::string_view> answerTextResources;
  // Set instead where the answer texts are not built in (the browser build): each mode's text is
  // read from beside the page ("/AnswerData" + type tag + ".txt") when that mode is first used.
  bool fetchAnswerTexts = false;
  // The advert component of the whole run; the game screen requests and shows interstitials.
  services::AddMobBanner* addMobBanner = nullptr;
  // The background table the screens and the shop read.
  const BackGroundData* backGroundData = nullptr;

  static std::string GetTypeTag();
  static std::string GetTypeTag(GameMode mode);

  // false while the player's stored progress cannot be read yet (its store is locked by another
  // program); screens that show or change progress wait for it.
  static bool ProgressReady();

  void GameStart(int32_t stageNum, bool answer);

  enum class AnswersState { Ready, NotAsked, Loading, Failed };
  // Starts reading the mode's answer text where it is fetched and not here yet; a failed read
  // is tried again.
  void RequestAnswers(GameMode mode);
  AnswersState GetAnswersState(GameMode mode) const;
  // Why the mode's answers could not be read, while its state is Failed.
  const std::string& AnswersError(GameMode mode) const;
  // Dropped without a sound while the fade shows, or when no scene has that name.
  void SceneChenge(const std::string& name);

 protected:
  void Awake() override;
  void Update(float deltaTime) override;
  void OnDestroy() override;

 private:
  void OpenFirstStages();
  void SetDebugData();
  void OnSceneLoaded(const engine::SceneInfo& scene);
  void LoadAnswers();
  // Browser build: one search once the first screen is up, so the player's first one runs on
  // compiled code and a sized memo table.
  engine::Sequence WarmSolver();
  bool SceneExists(std::string_view name) const;

  int sceneListener_ = 0;
  struct AnswersFetch {
    AnswersState state = AnswersState::Ready;
    std::string error;
  };
  std::array<AnswersFetch, kGameModeCount> answersFetch_;
  bool firstStagesOpened_ = false;
};

}  // namespace pairpath
