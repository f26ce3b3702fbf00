#include "stages/text_manager.h"

#include <fmt/format.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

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

std::filesystem::path DefaultDataPath() {
  if (const char* dir = std::getenv("PAIRPATH_DATA_DIR"); dir && *dir)
    return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "pairpath";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "pairpath";
  }
  return std::filesystem::current_path() / "pairpath-data";
}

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
  return DefaultDataPath();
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
  std::error_code ec;
  std::filesystem::create_directories(full.parent_path(), ec);
  std::ofstream out(full, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!out) {
    Fail(fmt::format("cannot open {} for writing: {}", full.string(), std::strerror(errno)));
    return false;
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) {
    Fail(fmt::format("cannot write {}: {}", full.string(), std::strerror(errno)));
    return false;
  }
  out.close();
  if (!out) {
    Fail(fmt::format("cannot close {}: {}", full.string(), std::strerror(errno)));
    return false;
  }
  return true;
}

std::string TextManager::ReadText(std::string_view path) {
  const auto full = FullPath(path);
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    Fail(fmt::format("cannot open {} for reading: {}", full.string(), std::strerror(errno)));
    return "";
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    Fail(fmt::format("cannot read {}", full.string()));
    return "";
  }
  return text.str();
}

}  // namespace pairpath
