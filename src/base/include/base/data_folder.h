#pragma once

// The one place that knows where the data folder is and how whole files are written there,
// shared by the engine's settings and files and by the developer tool's text output.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pairpath {

// $PAIRPATH_DATA_DIR, else $XDG_DATA_HOME/pairpath, else ~/.local/share/pairpath.
std::filesystem::path DefaultDataFolder();

// `relative` inside `folder` (a leading '/' is allowed); nothing for a path that would leave it.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& folder,
                                                   std::string_view relative);

// Whole-file I/O. On failure each returns false or nothing and, when `error` is given, puts a
// message naming the file there. Writers create missing folders and flush to disk.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error);
// Replaces the file as a whole (written beside it, then renamed): a crash leaves the old text or
// the new one, never a mix.
bool ReplaceFile(const std::filesystem::path& path, std::string_view text, std::string* error);
bool AppendToFile(const std::filesystem::path& path, std::string_view text, std::string* error);

}  // namespace pairpath
