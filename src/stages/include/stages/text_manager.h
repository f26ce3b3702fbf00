#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pairpath {

// Whole-file text I/O under the data folder. Paths are given as "/Name.txt" and appended to the
// data folder's path.
class TextManager {
 public:
  // Writes text unchanged (no terminator added); false after an error, whose message goes to the
  // debug log and stays readable through LastError().
  static bool SaveText(std::string_view path, std::string_view text, bool append = true);
  // The whole file; the empty text after an error.
  static std::string ReadText(std::string_view path);
  static const std::string& LastError();

  // $PAIRPATH_DATA_DIR, else $XDG_DATA_HOME/pairpath, else ~/.local/share/pairpath.
  static std::filesystem::path DataPath();
  static void SetDataPath(std::filesystem::path path);
};

}  // namespace pairpath
