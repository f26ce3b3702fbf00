/*
 * Answers the engine's device questions on Linux: reachability is read from the kernel's routing
 * tables under /proc, and addresses are handed to a separate opener process. The pid of a started
 * opener goes into a list, from which Reap drops the children that have ended, so that they do not
 * stay behind as zombies. Nothing here waits for an opener to finish.
 */
#include "platform/desktop_services.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"

extern char** environ;

namespace pairpath::platform {

namespace {

class DesktopServices : public engine::DeviceServices {
 public:
  ~DesktopServices() override { Reap(); }

  engine::Reachability InternetReachability() const override {
    // A default route (destination 00000000) in the kernel's routing table.
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);  // header
    while (std::getline(routes, line)) {
      std::istringstream f(line);
      std::string iface, dest;
      f >> iface >> dest;
      if (dest == "00000000" && iface != "lo")
        return engine::Reachability::ViaLocalAreaNetwork;
    }
    // Unlike the IPv4 table, this one has no header line to skip. The prefix length must be 00
    // too, since a narrower route can also have an all-zero destination.
    std::ifstream routes6("/proc/net/ipv6_route");
    while (std::getline(routes6, line)) {
      std::istringstream f(line);
      std::string dest, len;
      f >> dest >> len;
      if (dest == std::string(32, '0') && len == "00" && line.find(" lo") == std::string::npos)
        return engine::Reachability::ViaLocalAreaNetwork;
    }
    return engine::Reachability::NotReachable;
  }

  bool OpenURL(std::string_view url) override {
    const char* opener = std::getenv("PAIRPATH_URL_OPENER");
    std::string program = opener && *opener ? opener : "xdg-open";
    std::string address(url);
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno. Success means only that the opener started,
    // not that it showed the address.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
      engine::Log::Debugf("cannot start {} to open {}: {}", program, url, std::strerror(rc));
      return false;
    }
    children_.push_back(pid);
    return true;
  }

  bool CanQuit() const override { return true; }

  void Reap() override {
    std::erase_if(children_, [](pid_t pid) {
      int status = 0;
      // With WNOHANG, 0 means still running and keeps the pid; the pid itself (ended) or -1
      // (nothing to wait for) drops it.
      return waitpid(pid, &status, WNOHANG) != 0;
    });
  }

 private:
  std::vector<pid_t> children_;
};

}  // namespace

std::unique_ptr<engine::DeviceServices> MakeDesktopServices() {
  return std::make_unique<DesktopServices>();
}

}  // namespace pairpath::platform
