#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pairpath::platform {

// One game per data folder: an advisory lock on a file inside it, held until the process ends
// (the system lets it go even when the process is killed).
class DataFolderLock {
 public:
  enum class Outcome {
    Held,           // this process is the one
    HeldElsewhere,  // another process holds it
    NoFolder,       // no folder to lock: nothing to share either
  };

  // Takes the lock of `folder`. With HeldElsewhere, `holder` names the other process when known.
  static Outcome Take(const std::filesystem::path& folder, std::string* holder = nullptr);
};

}  // namespace pairpath::platform
