#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace pairpath::engine {

namespace fs = std::filesystem;

fs::path Files::DataDir() {
  if (const char* dir = std::getenv("PAIRPATH_DATA_DIR"); dir && *dir)
    return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return fs::path(xdg) / "pairpath";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "pairpath";
  return fs::current_path() / "pairpath-data";
}

bool Files::EnsureDataDir(std::string* error) {
  std::error_code ec;
  fs::create_directories(DataDir(), ec);
  if (ec && !fs::is_directory(DataDir())) {
    if (error)
      *error = ec.message();
    return false;
  }
  return true;
}

std::optional<fs::path> Files::Resolve(std::string_view relative) {
  while (!relative.empty() && relative.front() == '/')
    relative.remove_prefix(1);
  if (relative.empty())
    return std::nullopt;
  const fs::path rel = fs::path(relative).lexically_normal();
  if (rel.is_absolute() || rel.empty())
    return std::nullopt;
  for (const auto& part : rel)
    if (part == "..")
      return std::nullopt;
  return DataDir() / rel;
}

std::optional<std::string> Files::ReadText(std::string_view relative) {
  auto path = Resolve(relative);
  if (!path) {
    Log::Debugf("refused to read \"{}\": not inside the data folder", relative);
    return std::nullopt;
  }
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    Log::Debugf("cannot read {}: {}", path->string(), std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {
bool WriteAll(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

bool Files::WriteText(std::string_view relative, std::string_view text) {
  auto path = Resolve(relative);
  if (!path) {
    Log::Warnf("refused to write \"{}\": not inside the data folder", relative);
    return false;
  }
  std::error_code ec;
  fs::create_directories(path->parent_path(), ec);
  const fs::path tmp = path->string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Warnf("cannot write {}: {}", path->string(), std::strerror(errno));
    return false;
  }
  const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (!ok || std::rename(tmp.c_str(), path->c_str()) != 0) {
    Log::Warnf("cannot write {}: {}", path->string(), std::strerror(ok ? errno : err));
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

bool Files::AppendText(std::string_view relative, std::string_view text) {
  auto path = Resolve(relative);
  if (!path) {
    Log::Warnf("refused to write \"{}\": not inside the data folder", relative);
    return false;
  }
  std::error_code ec;
  fs::create_directories(path->parent_path(), ec);
  const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Warnf("cannot write {}: {}", path->string(), std::strerror(errno));
    return false;
  }
  const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok)
    Log::Warnf("cannot write {}: {}", path->string(), std::strerror(errno));
  return ok;
}

}  // namespace pairpath::engine
