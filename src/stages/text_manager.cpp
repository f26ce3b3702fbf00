#include "stages/text_manager.h"

#include <mutex>
#include <optional>

#include "base/data_folder.h"
#include "stages/debug_log.h"

namespace pairpath {

namespace {

std::mutex& PathMutex() {
  static std::mutex m;
  return m;
}
std::optional<std::filesystem::path>& OverridePath() {
  static std::optional<std::filesystem::path> path;
  return path;
}
thread_local std::string lastError;

std::filesystem::path FullPath(std::string_view path) {
  // The data folder followed directly by the given path, which begins with "/".
  return std::filesystem::path(TextManager::DataPath().string() + std::string(path));
}

void Fail(const std::string& message) {
  lastError = message;
  DebugLog(message);
}

}  // namespace

std::filesystem::path TextManager::DataPath() {
  std::lock_guard lock(PathMutex());
  if (OverridePath())
    return *OverridePath();
  return DefaultDataFolder();
}

void TextManager::SetDataPath(std::filesystem::path path) {
  std::lock_guard lock(PathMutex());
  OverridePath() = std::move(path);
}

const std::string& TextManager::LastError() {
  return lastError;
}

bool TextManager::SaveText(std::string_view path, std::string_view text, bool append) {
  const auto full = FullPath(path);
  std::string error;
  const bool saved = append ? AppendToFile(full, text, &error) : ReplaceFile(full, text, &error);
  if (!saved)
    Fail(error);
  return saved;
}

std::string TextManager::ReadText(std::string_view path) {
  std::string error;
  auto text = ReadWholeFile(FullPath(path), &error);
  if (!text) {
    Fail(error);
    return "";
  }
  return *text;
}

}  // namespace pairpath
