#pragma once

#include <filesystem>
#include <string>

// A fresh folder, removed with everything in it when the object goes away. Also made the data
// folder, so nothing a test does reaches a player's files.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string previous_;
  bool hadPrevious_ = false;
};
