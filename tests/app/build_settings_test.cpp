/*
 * Checks that settings are read from the environment at each call, with the built-in value used
 * when the variable is absent, and that an unlisted name gives the empty text.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "app/build_settings.h"
#include "app/build_settings_defaults.h"

namespace pairpath::testing {
namespace {

TEST(BuildSettingsTest, TheEnvironmentOverridesTheBuildValue) {
  unsetenv("PAIRPATH_PRIVACY_POLICY_URL");
  EXPECT_EQ(BuildSettings::PrivacyPolicyUrl(), build_defaults::PAIRPATH_PRIVACY_POLICY_URL);
  setenv("PAIRPATH_PRIVACY_POLICY_URL", "https://example.net/p", 1);
  EXPECT_EQ(BuildSettings::PrivacyPolicyUrl(), "https://example.net/p");
  // A variable set to the empty text still counts as set, so it switches the built-in value off.
  setenv("PAIRPATH_PRIVACY_POLICY_URL", "", 1);
  EXPECT_EQ(BuildSettings::PrivacyPolicyUrl(), "");
  unsetenv("PAIRPATH_PRIVACY_POLICY_URL");

  setenv("PAIRPATH_BACKEND_CLIENT_KEY", "k", 1);
  EXPECT_EQ(BuildSettings::BackendClientKey(), "k");
  unsetenv("PAIRPATH_BACKEND_CLIENT_KEY");
  EXPECT_EQ(BuildSettings::Get("PATH"), "") << "only the listed names are settings";
}

}  // namespace
}  // namespace pairpath::testing
