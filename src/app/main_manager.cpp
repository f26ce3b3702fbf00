/*
 * Keeps one manager alive across scenes, prepares the game when it wakes and carries out scene
 * changes. Awake claims the instance, sets up input, frame rate and logging, opens the first
 * stages, loads the answers and installs the data-store client. GameStart puts the chosen stage
 * into the shared selection and then goes through SceneChenge, which covers the screen before
 * loading. OnSceneLoaded uncovers it again, and OnDestroy undoes the connections.
 */
#include "app/main_manager.h"

#include <exception>

#include "app/data_store_client_factory.h"
#include "app/save_data.h"
#include "app/sound_manager.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"
#include "services/ncmb_manager.h"
#include "stages/answer_text.h"
#include "stages/debug_log.h"
#include "stages/stage_data.h"

namespace pairpath {

MainManager* MainManager::instance = nullptr;

MainManager::MainManager()
    : nowSelectStage(CurrentSelection().nowSelectStage), gameMode(CurrentSelection().gameMode) {}

std::string MainManager::GetTypeTag() {
  return pairpath::GetTypeTag(CurrentSelection().gameMode);
}

std::string MainManager::GetTypeTag(GameMode mode) {
  return pairpath::GetTypeTag(mode);
}

void MainManager::Awake() {
  // A scene that brings a second manager loses that node here, before anything is connected or
  // stored for it.
  if (instance) {
    node()->Destroy();
    return;
  }
  instance = this;
  node()->DontDestroyOnLoad();
  // The rules-side libraries log through the engine's developer log from now on.
  SetDebugLogSink([](std::string_view line) { engine::Log::Debug(line); });

  engine::World& w = world();
  w.GetInput().multiTouchEnabled = false;
  w.MutableTime().targetFrameRate = 30;

  sceneListener_ = w.Scenes().sceneLoaded.Connect(
      [this](const engine::SceneInfo& scene) { OnSceneLoaded(scene); });

  // SaveData builds its stage keys from the selected mode, so the modes are stepped through one by
  // one. Only a locked stage 0 is changed; writing it unconditionally would overwrite a clear.
  for (int32_t i = 0; i < kGameModeCount; ++i) {
    gameMode = static_cast<GameMode>(i);
    if (SaveData::GetStageState(0) == StageState::Lock)
      SaveData::SetStageState(0, StageState::Select);
  }
  SaveData::SetHaveBackGround(0, true);
  LoadAnswers();
  services::NCMBManager::SetClient(MakeDataStoreClient());
}

void MainManager::OnDestroy() {
  // A duplicate destroyed in Awake also ends up here and must not disconnect the surviving
  // manager's listener or client.
  if (instance != this)
    return;
  instance = nullptr;
  world().Scenes().sceneLoaded.Disconnect(sceneListener_);
  // Its completions would arrive in a world that has gone.
  services::NCMBManager::SetClient(nullptr);
}

// Stores one answer set per mode. A missing or malformed text leaves an empty set, and the loop
// goes on with the next mode.
void MainManager::LoadAnswers() {
  for (int32_t i = 0; i < kGameModeCount; ++i) {
    gameMode = static_cast<GameMode>(i);
    // The app's own data is checked at build time; here a defect must only cost that mode its
    // answers, never the start of the game.
    if (static_cast<size_t>(i) >= answerTextResources.size()) {
      engine::Log::Debugf("no answer text for mode {}", GetTypeTag());
      StageData::SetAnswerData({});
      continue;
    }
    try {
      StageData::SetAnswerData(ParseAnswerText(answerTextResources[i]));
    } catch (const std::exception& e) {
      engine::Log::Debugf("answer text of mode {} is malformed: {}", GetTypeTag(), e.what());
      StageData::SetAnswerData({});
    }
  }
}

// Everything the game scene needs is written to the selection before the scene change is
// requested. A stage number outside the table clears the stage source, so the previous stage's
// text is not carried over.
void MainManager::GameStart(int32_t stageNum, bool answer) {
  instance->nowSelectStage = stageNum;
  if (DebugMode) {
    SetDebugData();
  } else {
    const std::vector<std::string>* table = StageData::Data();
    if (table && stageNum >= 0 && static_cast<size_t>(stageNum) < table->size()) {
      CurrentSelection().stageSource = (*table)[stageNum];
    } else {
      engine::Log::Debugf("no stage {} in mode {}", stageNum, GetTypeTag());
      CurrentSelection().stageSource.clear();
    }
  }
  CurrentSelection().answerMode = answer;
  SceneChenge("Game");
}

void MainManager::SetDebugData() {
  CurrentSelection().stageSource = std::string(kDebugStage);
}

bool MainManager::SceneExists(std::string_view name) const {
  for (const engine::SceneInfo& s : world().Scenes().Registered())
    if (s.name == name)
      return true;
  return false;
}

// A request made while the fade is showing is dropped without a sound, so one change cannot start
// on top of another. The name is checked before the click sound and the fade.
void MainManager::SceneChenge(const std::string& name) {
  if (fade && fade->IsShowing())
    return;
  // Covering the screen for a scene that cannot load would leave it black for good.
  if (!SceneExists(name)) {
    engine::Log::Debugf("scene change to unknown scene \"{}\" ignored", name);
    return;
  }
  if (SoundManager::instance)
    SoundManager::instance->CallSE(0);
  // The title is loaded at once with no cover; OnSceneLoaded makes the same exception and does not
  // uncover for it.
  if (name == "Title" || !fade) {
    world().Scenes().LoadScene(name);
    return;
  }
  // The name is captured by copy because the load may run after the caller's string is gone.
  fade->Cover(fadeTime, [this, name] { world().Scenes().LoadScene(name); });
}

void MainManager::OnSceneLoaded(const engine::SceneInfo& scene) {
  if (scene.name != "Title" && fade)
    fade->Uncover(fadeTime);
}

}  // namespace pairpath
