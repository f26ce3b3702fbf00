/*
 * Reads and writes whole files whose paths are first resolved inside the data folder; a path that
 * fails there never reaches the file functions. Each failure takes the same route: the message is
 * kept for LastError, sent to the debug log, and the caller gets false or nothing.
 */
#include "stages/text_manager.h"

#include <fmt/format.h>
#include <optional>

#include "base/data_folder.h"
#include "stages/debug_log.h"

namespace pairpath {

namespace {

// One message per thread, so a failure on another thread cannot replace it. Success does not clear
// it, so read it only after a call that failed.
thread_local std::string lastError;

void Fail(const std::string& message) {
  lastError = message;
  DebugLog(message);
}

// The file inside the data folder; nothing, with the reason recorded, for a path leaving it.
std::optional<std::filesystem::path> FullPath(std::string_view path) {
  const auto folder = DataFolder();
  if (!folder) {
    Fail(fmt::format("cannot use \"{}\": no data folder is known", path));
    return std::nullopt;
  }
  auto full = ResolveInside(*folder, path);
  if (!full)
    Fail(fmt::format("refused \"{}\": not inside the data folder {}", path, folder->string()));
  return full;
}

}  // namespace

std::filesystem::path TextManager::DataPath() {
  return DataFolder().value_or(std::filesystem::path());
}

void TextManager::SetDataPath(std::filesystem::path path) {
  SetDataFolderOverride(std::move(path));
}

const std::string& TextManager::LastError() {
  return lastError;
}

bool TextManager::SaveText(std::string_view path, std::string_view text, bool append) {
  const auto full = FullPath(path);
  if (!full)
    return false;
  std::string error;
  const bool saved = append ? AppendToFile(*full, text, &error) : ReplaceFile(*full, text, &error);
  if (!saved)
    Fail(error);
  return saved;
}

std::string TextManager::ReadText(std::string_view path) {
  // An empty file and a failed read look the same here; TryReadText tells them apart.
  return TryReadText(path).value_or("");
}

std::optional<std::string> TextManager::TryReadText(std::string_view path) {
  const auto full = FullPath(path);
  if (!full)
    return std::nullopt;
  std::string error;
  auto text = ReadWholeFile(*full, &error);
  if (!text)
    Fail(error);
  return text;
}

}  // namespace pairpath
