#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pairpath::engine {

// The data folder and whole-file text I/O inside it.
class Files {
 public:
  // The rule of base/data_folder.h; nothing when no data folder is known.
  static std::optional<std::filesystem::path> DataDir();
  // A path inside the data folder; a leading '/' is allowed ("/StageData.txt"). Empty for a path
  // that would leave the folder, or when there is no data folder.
  static std::optional<std::filesystem::path> Resolve(std::string_view relative);
  static std::optional<std::string> ReadText(std::string_view relative);
  // Replaces the file as a whole (written beside it, then renamed), so a crash leaves either the
  // old or the new text. false, with a log line, on failure.
  static bool WriteText(std::string_view relative, std::string_view text);
  static bool AppendText(std::string_view relative, std::string_view text);
};

}  // namespace pairpath::engine
