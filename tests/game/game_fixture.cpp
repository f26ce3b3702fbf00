/*
 * Boots the app when needed, brings it to a chosen board or stage, and taps and reads the game for
 * the tests. OpenBoard writes the shared selection and goes straight to the scene, while OpenStage
 * takes the route through GameStart. Neither boots again while a MainManager exists, so one test
 * can open several boards.
 */
#include "game_fixture.h"

#include "app/main_manager.h"
#include "art/sounds.h"
#include "engine/settings.h"
#include "scenes/game_probe.h"
#include "services/ncmb_manager.h"

namespace pairpath::testing {

void GameTest::SetUp() {
  AppTest::SetUp();
}

void GameTest::BootWithBackend() {
  Boot();
  // Needs the booted app, whose main thread the store is given. The test keeps a pointer of its
  // own so that StageLog can read the records.
  backend = std::make_shared<InMemoryDataStore>(app->World().MainThread());
  services::NCMBManager::SetClient(backend);
}

void GameTest::TearDown() {
  services::NCMBManager::SetClient(nullptr);
  AppTest::TearDown();
}

void GameTest::OpenBoard(const std::string& source, bool answer, GameMode mode, int32_t stage) {
  if (!MainManager::instance)
    BootWithBackend();
  if (helpSeen)
    SaveData::Store().SetInt("HELPKEY", 1);
  CurrentSelection().gameMode = mode;
  CurrentSelection().nowSelectStage = stage;
  MyGameManager::StageSource() = source;
  MyGameManager::AnswerMode() = answer;
  Go("Game");
}

void GameTest::OpenStage(GameMode mode, int32_t stage, bool answer) {
  if (!MainManager::instance)
    BootWithBackend();
  if (helpSeen)
    SaveData::Store().SetInt("HELPKEY", 1);
  CurrentSelection().gameMode = mode;
  MainManager::instance->GameStart(stage, answer);
  app->Advance(2 * MainManager::instance->fadeTime + 0.2f);
  ASSERT_EQ(Scene(), "Game");
}

MyGameManager* GameTest::game() {
  return scenes::FindGame(app->World());
}

// Rows are the outer index, so {2, 4} is row 2, column 4; at() throws outside the board.
BlockObje* GameTest::tile(Posi p) {
  return game()->blockObjes.at(p.y).at(p.x);
}

bool GameTest::TapTile(Posi p) {
  return driver().Tap(scenes::TilePath(*game(), p));
}

void GameTest::Settle() {
  app->Advance(1.0f);
}

int GameTest::Plays(const std::string& clip) {
  int n = 0;
  for (const auto& c : app->Audio().calls)
    n += !c.loop && c.clip == clip;
  return n;
}

int GameTest::EraseSounds() {
  return Plays(art::EraseSound()->name);
}

// A failed ASSERT leaves this helper, but the calling test goes on.
void GameTest::ErasePair(Posi a, Posi b) {
  ASSERT_TRUE(TapTile(a)) << driver().LastError();
  Settle();
  ASSERT_TRUE(TapTile(b)) << driver().LastError();
  Settle();
}

// Gives up waiting after 100 steps; no record gives an empty string.
std::string GameTest::StageLog() {
  for (int i = 0; i < 100 && services::NCMBManager::Pending() > 0; ++i)
    app->Step(1);
  const auto records = backend->Objects("StageClear");
  return records.empty() ? "" : records.front().Get("Stage");
}

void GameTest::Language(const char* lang) {
  app->World().GetDevice().SetLanguageOverride(lang);
}

}  // namespace pairpath::testing
