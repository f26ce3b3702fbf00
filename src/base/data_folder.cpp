/*
 * Finds the data folder and reads, replaces and appends to files with POSIX calls. DataFolder
 * tries the override first, then the environment, then the user database; the override is the only
 * shared state and has its own mutex. Both writers make the parent folder, write through WriteAll
 * and fsync before they report success. Errors pass through Fail, and their text comes from errno,
 * so it has to be taken before any further call can change it.
 */
#include "base/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace pairpath {

namespace fs = std::filesystem;

namespace {

// Returns false in every case, so a bool function can report and leave in one statement; `error`
// may be null.
bool Fail(std::string* error, std::string message) {
  if (error)
    *error = std::move(message);
  return false;
}

std::string Why() {
  return std::strerror(errno);
}

// Built on first use, so it is ready even for a call made while other globals are still being set
// up.
std::mutex& OverrideMutex() {
  static std::mutex m;
  return m;
}
// Hands out a reference to the shared value: touch it only with OverrideMutex held.
std::optional<fs::path>& Override() {
  static std::optional<fs::path> folder;
  return folder;
}

// A variable that is set but empty counts as unset.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// The user database's home folder, for a process started without $HOME.
std::optional<fs::path> HomeOfUser() {
  // Holds the strings that `entry` points to, so the folder is copied into a path before this goes
  // away.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // An unknown user is no error for getpwuid_r: it returns 0 and leaves `found` null.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || found->pw_dir[0] != '/')
    return std::nullopt;
  return fs::path(found->pw_dir);
}

// write() may take only part of the text, so this goes on from where it stopped; a call
// interrupted before writing is repeated. Empty text succeeds at once.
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

bool MakeParent(const fs::path& path, std::string* error) {
  const fs::path parent = path.parent_path();
  if (parent.empty())
    return true;
  std::error_code ec;
  fs::create_directories(parent, ec);
  // This check decides, not the result of the creation, so a folder that is there by now counts as
  // success.
  if (!fs::is_directory(parent, ec))
    return Fail(error, fmt::format("cannot write {}: its folder cannot be made{}", path.string(),
                                   ec ? ": " + ec.message() : ""));
  return true;
}

// A rename or a new name is only durable once the folder holding it is on disk too.
bool SyncFolder(const fs::path& path) {
  const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::optional<fs::path> DataFolder() {
  {
    std::lock_guard lock(OverrideMutex());
    if (Override())
      return Override();
  }
  // Taken as it stands, relative or not, and without "pairpath" added.
  if (const char* dir = Env("PAIRPATH_DATA_DIR"))
    return fs::path(dir);
  // Relative values are to be ignored, so a start in another folder finds the same data.
  if (const char* xdg = Env("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return fs::path(xdg) / "pairpath";
  std::optional<fs::path> home;
  if (const char* h = Env("HOME"); h && h[0] == '/')
    home = fs::path(h);
  else
    home = HomeOfUser();
  if (!home)
    return std::nullopt;
  return *home / ".local" / "share" / "pairpath";
}

// An empty optional clears the override, and DataFolder() looks at the environment again.
void SetDataFolderOverride(std::optional<fs::path> folder) {
  std::lock_guard lock(OverrideMutex());
  Override() = std::move(folder);
}

std::optional<fs::path> ResolveInside(const fs::path& folder, std::string_view relative) {
  while (!relative.empty() && relative.front() == '/')
    relative.remove_prefix(1);
  if (relative.empty())
    return std::nullopt;
  // Normalised before the check, so a ".." that cancels out is accepted: "a/../b" becomes "b",
  // while "a/../../b" becomes "../b" and is refused. The disk is not consulted.
  const fs::path rel = fs::path(relative).lexically_normal();
  if (rel.is_absolute() || rel.empty())
    return std::nullopt;
  for (const auto& part : rel)
    if (part == "..")
      return std::nullopt;
  return folder / rel;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::string* error,
                                         size_t maxBytes) {
  // Non-blocking, so a pipe in the file's place cannot hold the caller up before the check.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    Fail(error, fmt::format("cannot open {} for reading: {}", path.string(), Why()));
    return std::nullopt;
  }
  struct stat st {};
  std::optional<std::string> text;
  // Asks the open descriptor, not the path, so the checks and the reading concern the same file.
  if (::fstat(fd, &st) != 0) {
    Fail(error, fmt::format("cannot read {}: {}", path.string(), Why()));
  } else if (!S_ISREG(st.st_mode)) {
    Fail(error, fmt::format("cannot read {}: not a regular file", path.string()));
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    Fail(error, fmt::format("cannot read {}: larger than {} bytes", path.string(), maxBytes));
  } else {
    std::string data;
    data.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    while (true) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0) {
        Fail(error, fmt::format("cannot read {}: {}", path.string(), Why()));
        break;
      }
      if (n == 0) {
        // Set only at the end of the file, so a failed read never returns part of the text.
        text = std::move(data);
        break;
      }
      // Checked again while reading, since the file can grow after fstat or hold more than the
      // size it reported.
      if (data.size() + static_cast<size_t>(n) > maxBytes) {
        Fail(error, fmt::format("cannot read {}: larger than {} bytes", path.string(), maxBytes));
        break;
      }
      data.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return text;
}

bool ReplaceFile(const fs::path& path, std::string_view text, std::string* error) {
  if (!MakeParent(path, error))
    return false;
  // A fresh name of its own (O_EXCL): never another run's temporary, never through a link.
  std::string tmp = path.string() + ".tmp-XXXXXX";
  // Fills in the X's of `tmp` in place. The file lies beside the target because rename() cannot
  // cross file systems, and is created private, hence the mode change.
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0)
    return Fail(error, fmt::format("cannot write {}: {}", path.string(), Why()));
  ::fchmod(fd, 0644);
  // The text must be on disk before the rename, or a crash could leave the new name on incomplete
  // content.
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  // Kept because close() may overwrite errno.
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    const std::string why = std::strerror(written ? errno : writeErrno);
    ::unlink(tmp.c_str());
    return Fail(error, fmt::format("cannot write {}: {}", path.string(), why));
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string why = Why();
    ::unlink(tmp.c_str());
    return Fail(error, fmt::format("cannot write {}: {}", path.string(), why));
  }
  // The new text is already in place here; false means that the rename may not survive a crash.
  if (!SyncFolder(path))
    return Fail(error, fmt::format("cannot write {}: its folder cannot be synced: {}",
                                   path.string(), Why()));
  return true;
}

bool AppendToFile(const fs::path& path, std::string_view text, std::string* error) {
  if (!MakeParent(path, error))
    return false;
  struct stat before {};
  // Asked before open(), whose O_CREAT would hide whether the file is new.
  const bool existed = ::lstat(path.c_str(), &before) == 0;
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0)
    return Fail(error, fmt::format("cannot open {} for writing: {}", path.string(), Why()));
  // The message is built before this runs, so close() cannot disturb the errno it reports. Closing
  // also releases the lock.
  auto failAndClose = [&](std::string message) {
    ::close(fd);
    return Fail(error, std::move(message));
  };
  struct stat st {};
  // The size is read after the lock is held, so it is the end of any earlier locked append and the
  // right length to cut back to.
  if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0)
    return failAndClose(fmt::format("cannot write {}: {}", path.string(), Why()));
  if (!S_ISREG(st.st_mode))
    return failAndClose(fmt::format("cannot write {}: not a regular file", path.string()));
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
    const std::string why = Why();
    // What made it out is cut off again, so no reader ever sees half of this text.
    const bool restored = ::ftruncate(fd, st.st_size) == 0 && ::fsync(fd) == 0;
    return failAndClose(
        fmt::format("cannot write {}: {}{}", path.string(), why,
                    restored ? "" : " (and the part written could not be cut off)"));
  }
  if (::close(fd) != 0)
    return Fail(error, fmt::format("cannot write {}: {}", path.string(), Why()));
  if (!existed)
    SyncFolder(path);
  return true;
}

}  // namespace pairpath
