#pragma once

// The one place that knows where the data folder is and how whole files are written there,
// shared by the engine's settings and files and by the developer tool's text output.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pairpath {

// The override (the tool's --data-dir), else $PAIRPATH_DATA_DIR, else $XDG_DATA_HOME/pairpath,
// else <home>/.local/share/pairpath with the home folder from $HOME or the user database.
// Nothing when none is known: the caller then keeps its data in memory rather than guessing.
std::optional<std::filesystem::path> DataFolder();
// Every later DataFolder() call returns this folder; nothing restores the usual rule.
void SetDataFolderOverride(std::optional<std::filesystem::path> folder);

// `relative` inside `folder` (a leading '/' is allowed); nothing for a path that would leave it.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& folder,
                                                   std::string_view relative);

// Whole-file I/O. On failure each returns false or nothing and, when `error` is given, puts a
// message naming the file there. Writers create missing folders and flush to disk.

// Regular files only (never a device or a pipe), and at most `maxBytes` of them.
inline constexpr size_t kMaxReadBytes = size_t{256} << 20;
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error,
                                         size_t maxBytes = kMaxReadBytes);
// Replaces the file as a whole: written to a fresh file beside it, then renamed over it and the
// folder synced. A crash leaves the old text or the new one, never a mix.
bool ReplaceFile(const std::filesystem::path& path, std::string_view text, std::string* error);
// Adds the text at the end of a regular file, under an exclusive lock. A write that fails part
// way (a full disk) is cut back off, so the file holds all of the text or none of it.
bool AppendToFile(const std::filesystem::path& path, std::string_view text, std::string* error);

}  // namespace pairpath
