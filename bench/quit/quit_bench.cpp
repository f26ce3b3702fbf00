// How long the program takes to end after a session, from the quit request to the end of its
// teardown, with the sound device opened as in a player's run:
//   quit_bench [--stages N]
// A short session opens the title and quits; a long one plays N stages of the 6×6 mode from the
// stage list to their clear (the stored answer's pairs, tapped) and back, then quits.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/main_manager.h"
#include "app/save_data.h"
#include "engine/settings.h"
#include "game/my_game_manager.h"
#include "platform/sdl_app.h"
#include "scenes/game_probe.h"
#include "scenes/registry.h"
#include "stages/stage_data.h"

namespace {

using namespace pairpath;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Plays stage `stage` of the current mode to its clear through the driver's taps.
bool PlayStage(engine::Driver& d, int32_t stage) {
  MainManager::instance->GameStart(stage, false);
  d.Advance(2 * MainManager::instance->fadeTime + 0.3f);
  MyGameManager* game = scenes::FindGame(d.GetWorld());
  if (!game)
    return false;
  if (game->helpDialog)
    game->helpDialog->SetActive(false);
  for (const EraseSearchResult& step : StageData::AnswerData()->at(stage)) {
    for (Posi p : {step.origin, step.target}) {
      if (!d.Tap(scenes::TilePath(*game, p)))
        return false;
      d.Advance(0.5f);
    }
  }
  d.Advance(3.0f);
  return game->isClear;
}

double Session(int stages) {
  const fs::path data = fs::temp_directory_path() / fmt::format("pairpath-quit-{}", getpid());
  fs::remove_all(data);
  fs::create_directories(data);
  setenv("PAIRPATH_DATA_DIR", data.c_str(), 1);
  std::string error;
  auto app = platform::SdlApp::Create({540, 960, "quit_bench", true}, &error);
  if (!app) {
    fmt::print(stderr, "{}\n", error);
    std::exit(2);
  }
  scenes::RegisterScenes(app->World().Scenes());
  app->World().Scenes().LoadScene(scenes::kBootIndex);
  // Real frames until the sound device has had its chance to open, as in a player's run.
  for (int i = 0; i < 60; ++i)
    app->Frame();
  engine::Driver& d = app->Driver();
  d.Advance(1.0f);
  CurrentSelection().gameMode = GameMode::normal66;
  for (int s = 0; s < stages; ++s) {
    if (!PlayStage(d, s)) {
      fmt::print(stderr, "stage {} did not clear\n", s + 1);
      std::exit(1);
    }
  }
  MainManager::instance->SceneChenge("StageSelect");
  d.Advance(2.0f);
  const auto start = Clock::now();
  app.reset();
  const double ms = Ms(Clock::now() - start);
  fs::remove_all(data);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  int stages = 30;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--stages")
      stages = std::atoi(argv[i + 1]);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const double shortMs = Session(0);
  const double longMs = Session(stages);
  fmt::print("quit after a short session: {:.1f} ms; after {} stages played: {:.1f} ms\n", shortMs,
             stages, longMs);
  return 0;
}
