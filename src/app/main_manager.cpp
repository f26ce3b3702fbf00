#include "app/main_manager.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "app/data_store_client_factory.h"
#include "app/save_data.h"
#include "app/sound_manager.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "services/ncmb_manager.h"
#include "solver/create_stage_util.h"
#include "stages/answer_text.h"
#include "stages/debug_log.h"
#include "stages/stage_data.h"

namespace pairpath {

MainManager::MainManager()
    : nowSelectStage(CurrentSelection().nowSelectStage), gameMode(CurrentSelection().gameMode) {}

std::string MainManager::GetTypeTag() {
  return pairpath::GetTypeTag(CurrentSelection().gameMode);
}

std::string MainManager::GetTypeTag(GameMode mode) {
  return pairpath::GetTypeTag(mode);
}

void MainManager::Awake() {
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

  // A store still being read would take these as answers to its defaults; they wait for it.
  if (!SaveData::Store().Loading())
    OpenFirstStages();
  LoadAnswers();
  services::NCMBManager::SetClient(MakeDataStoreClient());
#ifdef __EMSCRIPTEN__
  StartSequence(WarmSolver());
#endif
}

engine::Sequence MainManager::WarmSolver() {
  // The browser compiles the code as it is first run, so a page's first solvability search took
  // four times a later one's time; this one pays for it while the player looks at the title.
  co_await engine::WaitWhile([this] { return world().Scenes().Active().buildIndex <= 0; });
  co_await engine::Wait(0.5f);
  const auto& stages = StageData::MiniData();
  if (stages.empty())
    co_return;
  try {
    GameUtil board(stages.front());
    std::vector<EraseSearchResult> nowRoot;
    HashDictionary memo;
    ClearSearchResultRoot root;
    CreateStageUtil::ClearSearch(board, nowRoot, memo, root);
  } catch (const std::exception& e) {
    engine::Log::Debugf("the warm-up search failed: {}", e.what());
  }
}

void MainManager::OpenFirstStages() {
  firstStagesOpened_ = true;
  // One write to disk for all of them: each costs a wait for the disk before the first frame.
  engine::Settings::Batch batch(SaveData::Store());
  for (int32_t i = 0; i < kGameModeCount; ++i) {
    gameMode = static_cast<GameMode>(i);
    if (SaveData::GetStageState(0) == StageState::Lock)
      SaveData::SetStageState(0, StageState::Select);
  }
  SaveData::SetHaveBackGround(0, true);
}

void MainManager::Update(float) {
  if (!firstStagesOpened_ && !SaveData::Store().Loading())
    OpenFirstStages();
}

bool MainManager::ProgressReady() {
  return !instance || instance->firstStagesOpened_;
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

namespace {
std::function<AnswerTable()> AnswerParser(std::string tag, std::string_view text) {
  // The app's own data is checked at build time; here a defect must only cost that mode its
  // answers, never the start of the game.
  return [tag = std::move(tag), text] {
    try {
      return ParseAnswerText(text);
    } catch (const std::exception& e) {
      engine::Log::Debugf("answer text of mode {} is malformed: {}", tag, e.what());
      return AnswerTable{};
    }
  };
}
}  // namespace

void MainManager::LoadAnswers() {
  for (int32_t i = 0; i < kGameModeCount; ++i) {
    const auto mode = static_cast<GameMode>(i);
    const std::string tag = GetTypeTag(mode);
    if (fetchAnswerTexts) {
      answersFetch_[i] = {AnswersState::NotAsked, {}};
      continue;
    }
    if (static_cast<size_t>(i) >= answerTextResources.size()) {
      StageData::SetAnswerLoader(mode, [tag] {
        engine::Log::Debugf("no answer text for mode {}", tag);
        return AnswerTable{};
      });
      continue;
    }
    // Parsed when a screen first asks for this mode's answers.
    StageData::SetAnswerLoader(mode, AnswerParser(tag, answerTextResources[i]));
  }
}

void MainManager::RequestAnswers(GameMode mode) {
  const auto i = static_cast<size_t>(mode);
  if (i >= answersFetch_.size())
    return;
  AnswersFetch& fetch = answersFetch_[i];
  if (fetch.state != AnswersState::NotAsked && fetch.state != AnswersState::Failed)
    return;
  fetch = {AnswersState::Loading, {}};
  const std::string tag = GetTypeTag(mode);
  // The page's script ends the fetch outside the frame loop; the result waits for the frame.
  auto queue = world().MainThread();
  auto arrived = [queue, mode, tag](engine::FetchedFile file) {
    queue->Post([mode, tag, file = std::move(file)]() mutable {
      if (!instance)
        return;
      AnswersFetch& f = instance->answersFetch_[static_cast<size_t>(mode)];
      if (!file.ok) {
        engine::Log::Debugf("answer text of mode {} could not be read: {}", tag, file.error);
        f = {AnswersState::Failed, std::move(file.error)};
        return;
      }
      // The parser keeps a view of the text, which must last the run.
      auto text = std::make_shared<const std::string>(std::move(file.body));
      auto parse = AnswerParser(tag, *text);
      StageData::SetAnswerLoader(mode, [text, parse] { return parse(); });
      f = {AnswersState::Ready, {}};
    });
  };
  if (!world().GetDevice().Fetch("AnswerData" + tag + ".txt", std::move(arrived)))
    fetch = {AnswersState::Failed, "this platform has no files beside the program"};
}

MainManager::AnswersState MainManager::GetAnswersState(GameMode mode) const {
  const auto i = static_cast<size_t>(mode);
  return i < answersFetch_.size() ? answersFetch_[i].state : AnswersState::Ready;
}

const std::string& MainManager::AnswersError(GameMode mode) const {
  static const std::string none;
  const auto i = static_cast<size_t>(mode);
  return i < answersFetch_.size() ? answersFetch_[i].error : none;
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
