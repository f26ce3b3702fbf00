/*
 * Looks up service settings by name in one table that pairs each name with its built-in value. The
 * named getters all go through Get, which reads the environment on each call, so a value is not
 * cached here.
 */
#include "app/build_settings.h"

#include <cstdlib>

#include "app/build_settings_defaults.h"

namespace pairpath {

namespace {
struct Entry {
  std::string_view name;
  const char* builtIn;
};

// A name has to be listed here to be found at all: Get asks the environment only after a match.
constexpr Entry kEntries[] = {
    {"PAIRPATH_PRIVACY_POLICY_URL", build_defaults::PAIRPATH_PRIVACY_POLICY_URL},
    {"PAIRPATH_STORE_PAGE_URL", build_defaults::PAIRPATH_STORE_PAGE_URL},
    {"PAIRPATH_AD_BANNER_UNIT_ID", build_defaults::PAIRPATH_AD_BANNER_UNIT_ID},
    {"PAIRPATH_AD_INTERSTITIAL_UNIT_ID", build_defaults::PAIRPATH_AD_INTERSTITIAL_UNIT_ID},
    {"PAIRPATH_BACKEND_ENDPOINT", build_defaults::PAIRPATH_BACKEND_ENDPOINT},
    {"PAIRPATH_BACKEND_APP_ID", build_defaults::PAIRPATH_BACKEND_APP_ID},
    {"PAIRPATH_BACKEND_CLIENT_KEY", build_defaults::PAIRPATH_BACKEND_CLIENT_KEY},
};
}  // namespace

// The name is copied into a string because getenv needs a terminating null, which a string_view
// does not promise. The result is a copy as well, so it outlasts later changes to the environment.
std::string BuildSettings::Get(std::string_view name) {
  for (const Entry& e : kEntries) {
    if (e.name != name)
      continue;
    // An empty environment value is a deliberate "none", e.g. to switch a service off in tests.
    if (const char* v = std::getenv(std::string(name).c_str()))
      return v;
    return e.builtIn;
  }
  return {};
}

std::string BuildSettings::PrivacyPolicyUrl() {
  return Get("PAIRPATH_PRIVACY_POLICY_URL");
}
std::string BuildSettings::StorePageUrl() {
  return Get("PAIRPATH_STORE_PAGE_URL");
}
std::string BuildSettings::AdBannerUnitId() {
  return Get("PAIRPATH_AD_BANNER_UNIT_ID");
}
std::string BuildSettings::AdInterstitialUnitId() {
  return Get("PAIRPATH_AD_INTERSTITIAL_UNIT_ID");
}
std::string BuildSettings::BackendEndpoint() {
  return Get("PAIRPATH_BACKEND_ENDPOINT");
}
std::string BuildSettings::BackendAppId() {
  return Get("PAIRPATH_BACKEND_APP_ID");
}
std::string BuildSettings::BackendClientKey() {
  return Get("PAIRPATH_BACKEND_CLIENT_KEY");
}

}  // namespace pairpath
