#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/signal.h"

namespace pairpath::engine {

// The few languages the game tells apart; the names follow the usual enumeration names.
enum class SystemLanguage { Japanese, English, Chinese, Korean, French, German, Spanish, Unknown };
std::string_view LanguageName(SystemLanguage language);
// From a locale such as "ja_JP.UTF-8", "en_US", "C".
SystemLanguage LanguageFromLocale(std::string_view locale);

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Device {
 public:
  // The first set of LC_ALL, LC_MESSAGES, LANG; an override (the tour's --lang) wins.
  SystemLanguage Language() const;
  void SetLanguageOverride(std::string_view locale);  // empty clears it

  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  void SetScreenSize(int width, int height);
  Signal<int, int> screenSizeChanged;

  // A default route counts as reachable; no packet is sent.
  Reachability InternetReachability() const;

  // Hands an http(s) address to the desktop's opener (xdg-open, or $PAIRPATH_URL_OPENER) as one
  // argument; never through a shell. false for other schemes or when nothing could start.
  bool OpenURL(std::string_view url);
  // Collects finished opener processes; the world calls it once per frame.
  void Reap();

 private:
  int width_ = 1080;
  int height_ = 1920;
  std::string languageOverride_;
  std::vector<int> children_;
};

}  // namespace pairpath::engine
