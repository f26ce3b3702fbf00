#include "base/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pairpath {

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, std::string message) {
  if (error)
    *error = std::move(message);
  return false;
}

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

// Opens for writing after making the parent folder; -1 with the message set on failure.
int OpenForWriting(const fs::path& path, int flags, std::string* error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
  if (fd < 0)
    Fail(error, fmt::format("cannot open {} for writing: {}", path.string(), std::strerror(errno)));
  return fd;
}

// Writes, flushes to disk and closes; the message names `shown` on failure.
bool WriteAndClose(int fd, std::string_view text, const fs::path& shown, std::string* error) {
  const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  const int err = errno;
  const bool closed = ::close(fd) == 0;
  if (!ok || !closed)
    return Fail(
        error, fmt::format("cannot write {}: {}", shown.string(), std::strerror(ok ? errno : err)));
  return true;
}

}  // namespace

fs::path DefaultDataFolder() {
  if (const char* dir = std::getenv("PAIRPATH_DATA_DIR"); dir && *dir)
    return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return fs::path(xdg) / "pairpath";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "pairpath";
  return fs::current_path() / "pairpath-data";
}

std::optional<fs::path> ResolveInside(const fs::path& folder, std::string_view relative) {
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
  return folder / rel;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(error, fmt::format("cannot open {} for reading: {}", path.string(), std::strerror(errno)));
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    Fail(error, fmt::format("cannot read {}", path.string()));
    return std::nullopt;
  }
  return text.str();
}

bool ReplaceFile(const fs::path& path, std::string_view text, std::string* error) {
  const fs::path tmp = path.string() + ".tmp";
  const int fd = OpenForWriting(tmp, O_TRUNC, error);
  if (fd < 0)
    return false;
  std::error_code ec;
  if (!WriteAndClose(fd, text, path, error)) {
    fs::remove(tmp, ec);
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    Fail(error, fmt::format("cannot write {}: {}", path.string(), std::strerror(errno)));
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

bool AppendToFile(const fs::path& path, std::string_view text, std::string* error) {
  const int fd = OpenForWriting(path, O_APPEND, error);
  return fd >= 0 && WriteAndClose(fd, text, path, error);
}

}  // namespace pairpath
