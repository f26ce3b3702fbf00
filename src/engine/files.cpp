/*
 * Reads and writes text files named relative to the data folder. Each access first goes through
 * Resolve, and a path it refuses never reaches the disk. Failures are logged here and come back as
 * nullopt or false, reads at debug level and writes as warnings.
 */
#include "engine/files.h"

#include "base/data_folder.h"
#include "engine/log.h"

namespace pairpath::engine {

namespace fs = std::filesystem;

std::optional<fs::path> Files::DataDir() {
  return DataFolder();
}

// Empty in two cases, when there is no data folder and when ResolveInside turns the path down;
// callers log both with the same message.
std::optional<fs::path> Files::Resolve(std::string_view relative) {
  const auto dir = DataDir();
  if (!dir)
    return std::nullopt;
  return ResolveInside(*dir, relative);
}

std::optional<std::string> Files::ReadText(std::string_view relative) {
  auto path = Resolve(relative);
  if (!path) {
    Log::Debugf("refused to read \"{}\": not inside the data folder", relative);
    return std::nullopt;
  }
  std::string error;
  auto text = ReadWholeFile(*path, &error);
  if (!text)
    Log::Debug(error);
  return text;
}

namespace {
template <class Write>
bool WriteInside(std::string_view relative, Write write) {
  auto path = Files::Resolve(relative);
  if (!path) {
    Log::Warnf("refused to write \"{}\": not inside the data folder", relative);
    return false;
  }
  std::string error;
  if (!write(*path, &error)) {
    Log::Warn(error);
    return false;
  }
  return true;
}
}  // namespace

// The lambda may hold text by reference because WriteInside runs it before returning.
bool Files::WriteText(std::string_view relative, std::string_view text) {
  return WriteInside(relative,
                     [&](const fs::path& p, std::string* e) { return ReplaceFile(p, text, e); });
}

bool Files::AppendText(std::string_view relative, std::string_view text) {
  return WriteInside(relative,
                     [&](const fs::path& p, std::string* e) { return AppendToFile(p, text, e); });
}

}  // namespace pairpath::engine
