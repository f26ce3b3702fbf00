#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/signal.h"

namespace pairpath::engine {

// The few languages the game tells apart; the names follow the usual enumeration names.
enum class SystemLanguage { Japanese, English, Chinese, Korean, French, German, Spanish, Unknown };
std::string_view LanguageName(SystemLanguage language);
// From a locale such as "ja_JP.UTF-8", "en_US", "C".
SystemLanguage LanguageFromLocale(std::string_view locale);

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// A file read from beside the program: its bytes, or why there are none.
struct FetchedFile {
  bool ok = false;
  std::string body;
  std::string error;
};
using FetchDone = std::function<void(FetchedFile)>;

// What only the platform layer knows how to do for the device: read the network state, hand an
// address to the system's browser, keep stored progress, say whether the program may end itself,
// and read files served beside it.
class DeviceServices {
 public:
  virtual ~DeviceServices() = default;
  virtual Reachability InternetReachability() const = 0;
  // `url` is an http(s) address without control characters (Device checks it).
  virtual bool OpenURL(std::string_view url) = 0;
  // Whether every change the settings have flushed is in lasting storage. A browser copies the
  // data folder to its own storage after a flush, which takes a moment.
  virtual bool StoredChangesKept() const { return true; }
  // Asks that the stored progress be kept when the device runs short of space (a browser may
  // otherwise clear a site's storage).
  virtual void KeepStoredData() {}
  // Collects what OpenURL started; called once per frame.
  virtual void Reap() {}
  // Starts reading `name` (a plain file name, Device checks it) from where the program was
  // served, and calls `done` once, later, never inside this call. False where the program was
  // not served (its files are built in).
  virtual bool Fetch(std::string_view name, FetchDone done) {
    (void)name;
    (void)done;
    return false;
  }
  // Whether the program may end itself: a desktop window may, a page in a browser may not.
  virtual bool CanQuit() const { return false; }
};

class Device {
 public:
  // The first set of LC_ALL, LC_MESSAGES, LANG; an override (the tour's --lang) wins.
  SystemLanguage Language() const;
  void SetLanguageOverride(std::string_view locale);  // empty clears it

  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  void SetScreenSize(int width, int height);
  Signal<int, int> screenSizeChanged;

  // The platform's services; without them the network reads as not reachable and no address
  // opens.
  void SetServices(std::unique_ptr<DeviceServices> services);
  Reachability InternetReachability() const;
  // Passes an http(s) address on to the platform; false for other schemes, for an address with
  // control characters, or when the platform could not open it.
  bool OpenURL(std::string_view url);
  // True without services: a flush is then all there is.
  bool StoredChangesKept() const;
  void KeepStoredData();
  // The world calls it once per frame.
  void Reap();
  // Reads a file served beside the program (the browser's page folder); `done` runs once,
  // later, possibly outside the frame loop. False, and `done` never runs, for a name that is not
  // a plain file name or where the program was not served.
  bool Fetch(std::string_view name, FetchDone done);

  // Whether the platform lets the program end itself (false without services).
  bool CanQuit() const;
  // Asks the platform to end the program after this frame; ignored where it cannot quit.
  void RequestQuit();
  bool QuitRequested() const { return quitRequested_; }

 private:
  int width_ = 1080;
  int height_ = 1920;
  std::string languageOverride_;
  std::unique_ptr<DeviceServices> services_;
  bool quitRequested_ = false;
};

}  // namespace pairpath::engine
