#pragma once

#include <string>
#include <string_view>

namespace pairpath {

// Addresses and identifiers of outside services. Each is a cache variable of the build with the
// same name as the environment variable that overrides it at run time; no key is built in.
class BuildSettings {
 public:
  static std::string PrivacyPolicyUrl();      // PAIRPATH_PRIVACY_POLICY_URL
  static std::string StorePageUrl();          // PAIRPATH_STORE_PAGE_URL
  static std::string AdBannerUnitId();        // PAIRPATH_AD_BANNER_UNIT_ID
  static std::string AdInterstitialUnitId();  // PAIRPATH_AD_INTERSTITIAL_UNIT_ID
  static std::string BackendEndpoint();       // PAIRPATH_BACKEND_ENDPOINT
  static std::string BackendAppId();          // PAIRPATH_BACKEND_APP_ID
  static std::string BackendClientKey();      // PAIRPATH_BACKEND_CLIENT_KEY

  // The value by its variable name: the environment's when set (even to empty), else the build's.
  // Empty for a name that is not one of the above.
  static std::string Get(std::string_view name);
};

}  // namespace pairpath
