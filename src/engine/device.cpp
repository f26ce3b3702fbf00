/*
 * Answers what the program asks about its machine: language, screen size, network, browser, stored
 * data, quitting. Language and size come from the environment and from values kept in Device,
 * while the rest goes through services_, which SetServices hands over and Device then owns. Until
 * that call, each forwarding method gives a fixed answer or does nothing. Addresses and file names
 * are checked here, before the platform sees them.
 */
#include "engine/device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/log.h"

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

// Cuts at the first separator and lowers what is left, so "ja_JP.UTF-8" gives "ja". Without a
// separator the whole string is the code: "C" becomes "c", matches no case and ends as Unknown.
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
  // The first variable that is set and not empty decides, even when its language is not listed:
  // with LC_ALL=C the result is Unknown and LANG is not asked.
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
  width_ = width;
  height_ = height;
  // Both fields are stored before this call, so a listener that reads ScreenWidth already gets the
  // new value.
  screenSizeChanged.Emit(width, height);
}

void Device::SetServices(std::unique_ptr<DeviceServices> services) {
  services_ = std::move(services);
}

Reachability Device::InternetReachability() const {
  return services_ ? services_->InternetReachability() : Reachability::NotReachable;
}

bool Device::OpenURL(std::string_view url) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  const bool clean =
      std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  if (!web || !clean || url.size() < 9) {
    Log::Debugf("not opening \"{}\": only http and https addresses are opened", url);
    return false;
  }
  if (!services_) {
    Log::Debugf("not opening {}: this platform has no browser to hand it to", url);
    return false;
  }
  return services_->OpenURL(url);
}

bool Device::StoredChangesKept() const {
  return !services_ || services_->StoredChangesKept();
}

void Device::KeepStoredData() {
  if (services_)
    services_->KeepStoredData();
}

void Device::Reap() {
  if (services_)
    services_->Reap();
}

bool Device::Fetch(std::string_view name, FetchDone done) {
  // A slash is outside the allowed set and a leading dot is refused, so neither "a/b" nor ".."
  // gets through.
  const bool plain = !name.empty() && name.front() != '.' &&
                     std::all_of(name.begin(), name.end(), [](unsigned char c) {
                       return std::isalnum(c) || c == '.' || c == '_' || c == '-';
                     });
  if (!plain) {
    Log::Debugf("not fetching \"{}\": only plain file names are read", name);
    return false;
  }
  return services_ && services_->Fetch(name, std::move(done));
}

bool Device::CanQuit() const {
  return services_ && services_->CanQuit();
}

// Raises a flag that QuitRequested reports; nothing ends inside this call, and the flag is not
// lowered here.
void Device::RequestQuit() {
  if (CanQuit())
    quitRequested_ = true;
}

}  // namespace pairpath::engine
