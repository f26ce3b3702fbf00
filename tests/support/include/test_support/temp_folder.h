#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pairpath {

// A fresh folder of its own (a random name under the system's temporary folder), removed with
// everything in it when the object goes away. Throws when none can be made: a test without a
// folder of its own must not run at all, or it would reach a player's files or another test's.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A fresh folder that is also the data folder (PAIRPATH_DATA_DIR) while the object lives; the
// setting it replaced comes back afterwards.
class TempDataFolder : public TempFolder {
 public:
  TempDataFolder();
  ~TempDataFolder();

 private:
  std::optional<std::string> previous_;
};

}  // namespace pairpath
