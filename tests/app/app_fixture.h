#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/save_data.h"
#include "engine/screen_fade.h"
#include "platform/headless_app.h"
#include "stages/game_mode.h"
#include "test_support/temp_folder.h"

namespace pairpath::testing {

// A fresh install in a data folder of its own, with every scene of the app registered and the
// process-wide state (selection, answers, game-screen inputs) back at its start values.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The boot scene and the frame after it, which opens the title.
  void Boot();
  // Asks the app manager for a scene and waits until both halves of the fade are over.
  void Go(const std::string& scene);

  engine::Driver& driver() { return app->Driver(); }
  std::string Scene() { return app->World().Scenes().Active().name; }
  engine::ScreenFade* Fade();
  // Sound effect 0 plays so far.
  int Taps();
  // Writes stage states from index 0 on, in one flush.
  void SetStates(GameMode mode, const std::vector<StageState>& states);
  void SetCleared(GameMode mode, int count, StageState state = StageState::PerfectClear);
  int TableLength(GameMode mode);

  // Made in SetUp and gone in TearDown: a case that calls both starts a fresh install.
  std::optional<TempFolder> temp;
  std::filesystem::path dir;
  std::unique_ptr<platform::HeadlessApp> app;
};

}  // namespace pairpath::testing
