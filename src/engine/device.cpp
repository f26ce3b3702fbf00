/*
 * Answers questions about the machine the game runs on and opens web addresses. Language comes
 * from an override or the environment, reachability from the browser or the kernel's routing
 * tables. Opening an address starts a separate program, whose process id is kept until Reap finds
 * that it has ended.
 */
#include "engine/device.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/log.h"

extern char** environ;

namespace pairpath::engine {

std::string_view LanguageName(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Japanese:
      return "Japanese";
    case SystemLanguage::English:
      return "English";
    case SystemLanguage::Chinese:
      return "Chinese";
    case SystemLanguage::Korean:
      return "Korean";
    case SystemLanguage::French:
      return "French";
    case SystemLanguage::German:
      return "German";
    case SystemLanguage::Spanish:
      return "Spanish";
    case SystemLanguage::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const size_t end = locale.find_first_of("_.@-");
  std::string code(locale.substr(0, end));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (code == "ja")
    return SystemLanguage::Japanese;
  if (code == "en")
    return SystemLanguage::English;
  if (code == "zh")
    return SystemLanguage::Chinese;
  if (code == "ko")
    return SystemLanguage::Korean;
  if (code == "fr")
    return SystemLanguage::French;
  if (code == "de")
    return SystemLanguage::German;
  if (code == "es")
    return SystemLanguage::Spanish;
  return SystemLanguage::Unknown;
}

SystemLanguage Device::Language() const {
  if (!languageOverride_.empty())
    return LanguageFromLocale(languageOverride_);
  // The first variable that isn't empty decides, even if its language is unknown: LC_ALL=C gives
  // Unknown although LANG may say ja_JP.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v)
      return LanguageFromLocale(v);
  }
  return SystemLanguage::Unknown;
}

void Device::SetLanguageOverride(std::string_view locale) {
  languageOverride_ = locale;
}

void Device::SetScreenSize(int width, int height) {
  if (width == width_ && height == height_)
    return;
  // Stored before the signal goes out, so a listener that asks the device sees the new size.
  width_ = width;
  height_ = height;
  screenSizeChanged.Emit(width, height);
}

Reachability Device::InternetReachability() const {
#ifdef __EMSCRIPTEN__
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? Reachability::ViaLocalAreaNetwork
                                                          : Reachability::NotReachable;
#endif
  // A default route (destination 00000000) in the kernel's routing table.
  std::ifstream routes("/proc/net/route");
  std::string line;
  std::getline(routes, line);  // header
  while (std::getline(routes, line)) {
    std::istringstream f(line);
    std::string iface, dest;
    f >> iface >> dest;
    if (dest == "00000000" && iface != "lo")
      return Reachability::ViaLocalAreaNetwork;
  }
  std::ifstream routes6("/proc/net/ipv6_route");
  while (std::getline(routes6, line)) {
    std::istringstream f(line);
    std::string dest, len;
    f >> dest >> len;
    // The IPv6 default route is 32 zeros with prefix length 00. The interface name stands last in
    // the line, and loopback entries are left out because they lead nowhere outside.
    if (dest == std::string(32, '0') && len == "00" && line.find(" lo") == std::string::npos)
      return Reachability::ViaLocalAreaNetwork;
  }
  return Reachability::NotReachable;
}

bool Device::OpenURL(std::string_view url) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  // The unsigned parameter matters: with a signed char, bytes from 0x80 up would be negative and
  // count as control characters.
  const bool clean =
      std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  if (!web || !clean || url.size() < 9) {
    Log::Debugf("not opening \"{}\": only http and https addresses are opened", url);
    return false;
  }
#ifdef __EMSCRIPTEN__
  // A new tab; the game's page stays open.
  EM_ASM({ window.open(UTF8ToString($0, $1), '_blank', 'noopener'); }, url.data(), url.size());
  return true;
#endif
  const char* opener = std::getenv("PAIRPATH_URL_OPENER");
  std::string program = opener && *opener ? opener : "xdg-open";
  std::string address(url);
  // The argument list needs writable text, hence the string copies above. The address goes to the
  // program as a single argument with no shell in between, so characters such as & and ; keep
  // their plain meaning.
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself, so the message is made from rc and not from
  // errno.
  if (rc != 0) {
    Log::Debugf("cannot start {} to open {}: {}", program, url, std::strerror(rc));
    return false;
  }
  // True means only that the opener was started, not that a page was shown.
  children_.push_back(pid);
  return true;
}

void Device::Reap() {
  std::erase_if(children_, [](int pid) {
    int status = 0;
    // WNOHANG keeps this from blocking. A result of 0 means the child still runs and stays listed;
    // its own id or an error drops it. Without this call, ended openers would remain as zombie
    // processes.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace pairpath::engine
