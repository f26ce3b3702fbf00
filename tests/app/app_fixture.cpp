/*
 * Gives each test a headless app over an empty temporary data folder, and helpers that move it
 * between scenes and prepare stored stage states. SetUp points the environment at the folder and
 * resets the process-wide state before it makes the app. Boot has to come before Go, which needs
 * the manager that the boot scene creates.
 */
#include "app_fixture.h"

#include <stdlib.h>

#include "app/main_manager.h"
#include "art/sounds.h"
#include "engine/settings.h"
#include "game/my_game_manager.h"
#include "scenes/registry.h"
#include "stages/stage_data.h"

namespace pairpath::testing {

namespace fs = std::filesystem;

void AppTest::SetUp() {
  dir = temp.emplace().Path();
  setenv("PAIRPATH_DATA_DIR", dir.c_str(), 1);
  // Never the play-log backend a person may have exported in this shell.
  setenv("PAIRPATH_BACKEND_ENDPOINT", "", 1);
  CurrentSelection() = {};
  StageData::ClearAnswerData();
  MyGameManager::StageSource().clear();
  MyGameManager::AnswerMode() = true;
  app = std::make_unique<platform::HeadlessApp>();
  scenes::RegisterScenes(app->World().Scenes());
}

void AppTest::TearDown() {
  // The app goes first, so its data folder still exists while it shuts down.
  app.reset();
  temp.reset();
}

void AppTest::Boot() {
  ASSERT_TRUE(app->LoadScene(0));
  app->Step(1);
  ASSERT_EQ(Scene(), "Title");
  ASSERT_NE(MainManager::instance, nullptr);
}

void AppTest::Go(const std::string& scene) {
  MainManager::instance->SceneChenge(scene);
  app->Advance(2 * MainManager::instance->fadeTime + 0.2f);
  ASSERT_EQ(Scene(), scene);
}

engine::ScreenFade* AppTest::Fade() {
  return MainManager::instance ? MainManager::instance->fade : nullptr;
}

int AppTest::Taps() {
  const std::string tap = art::TapSound()->name;
  int n = 0;
  for (const auto& c : app->Audio().calls)
    n += !c.loop && c.clip == tap;
  return n;
}

void AppTest::SetStates(GameMode mode, const std::vector<StageState>& states) {
  // StageKey builds its key from the current mode, so the mode is switched for the writes and then
  // put back.
  const GameMode before = CurrentSelection().gameMode;
  CurrentSelection().gameMode = mode;
  engine::Settings& store = SaveData::Store();
  for (size_t i = 0; i < states.size(); ++i)
    store.SetInt(SaveData::StageKey(static_cast<int32_t>(i)), static_cast<int>(states[i]));
  ASSERT_TRUE(store.Flush());
  CurrentSelection().gameMode = before;
}

void AppTest::SetCleared(GameMode mode, int count, StageState state) {
  std::vector<StageState> states(count, state);
  // A count of 3 gives indices 0 to 2 the state `state` and index 3 Select.
  states.push_back(StageState::Select);
  SetStates(mode, states);
}

int AppTest::TableLength(GameMode mode) {
  return static_cast<int>(StageData::Data(mode)->size());
}

}  // namespace pairpath::testing
