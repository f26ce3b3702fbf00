#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "stages/text_manager.h"
#include "test_support/temp_folder.h"

namespace pairpath {

// A fresh data folder per test, so no test touches a player's files or another test's.
class TempDataDirTest : public ::testing::Test {
 protected:
  void SetUp() override { TextManager::SetDataPath(dir_); }

  TempFolder temp_;
  std::filesystem::path dir_ = temp_.Path();
};

}  // namespace pairpath
