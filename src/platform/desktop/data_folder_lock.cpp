#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace pairpath::platform {

DataFolderLock::Outcome DataFolderLock::Take(const std::filesystem::path& folder,
                                             std::string* holder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string file = (folder / "pairpath.lock").string();
  // Left open for the life of the process on purpose: closing it would let the lock go.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0)
    return Outcome::NoFolder;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool elsewhere = errno == EWOULDBLOCK;
    if (elsewhere && holder) {
      char buf[32] = {};
      const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
      *holder = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
      while (!holder->empty() && (holder->back() == '\n' || holder->back() == ' '))
        holder->pop_back();
    }
    close(fd);
    return elsewhere ? Outcome::HeldElsewhere : Outcome::NoFolder;
  }
  // The holder's process id, for the message of a second copy.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // Only a courtesy for the message; the lock is what counts.
  }
  return Outcome::Held;
}

}  // namespace pairpath::platform
