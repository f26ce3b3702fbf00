#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pairpath {

// Whole-file text I/O under the data folder. Paths are given as "/Name.txt" and resolved inside
// the data folder; one that would leave it is refused.
class TextManager {
 public:
  // Writes text unchanged (no terminator added); false after an error, whose message goes to the
  // debug log and stays readable through LastError().
  static bool SaveText(std::string_view path, std::string_view text, bool append = true);
  // The whole file; the empty text after an error.
  static std::string ReadText(std::string_view path);
  // The whole file, or nothing after an error (then LastError() says why).
  static std::optional<std::string> TryReadText(std::string_view path);
  static const std::string& LastError();

  // The data folder of base/data_folder.h (empty when none is known); SetDataPath overrides it
  // for the engine too.
  static std::filesystem::path DataPath();
  static void SetDataPath(std::filesystem::path path);
};

}  // namespace pairpath
