/*
 * Checks the title screen's language and its privacy link. The link test replaces the browser with
 * a small script, named through an environment variable, that records the address it was given.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app_fixture.h"

namespace pairpath::testing {
namespace {

using TitleTest = AppTest;

TEST_F(TitleTest, TextsFollowTheDeviceLanguage) {
  const struct {
    const char* locale;
    const char* start;
  } cases[] = {{"ja_JP.UTF-8", "スタート"}, {"en_US.UTF-8", "Start"}, {"C", "Start"}};
  // The "C" locale names no language and gets the English text.
  for (const auto& c : cases) {
    app->World().GetDevice().SetLanguageOverride(c.locale);
    Boot();
    EXPECT_EQ(driver().TextOf("Canvas/Start/Label"), c.start) << c.locale;
    app->World().Scenes().LoadScene("Title");
    app->Step(1);
  }
}

// The browser is started and left alone: the game goes on while it runs.
TEST_F(TitleTest, ThePrivacyPolicyOpensInABrowserWithoutHoldingTheGame) {
  const auto marker = dir / "opened.txt";
  const auto opener = dir / "opener.sh";
  {
    // The block closes the stream, so the script is complete and no longer open for writing when
    // it is run.
    std::ofstream s(opener);
    // Written beside the marker and renamed onto it, so the marker never stands half-written.
    s << "#!/bin/sh\nsleep 1\nprintf '%s' \"$1\" > '" << marker.string() << ".part' && mv '"
      << marker.string() << ".part' '" << marker.string() << "'\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  setenv("PAIRPATH_URL_OPENER", opener.c_str(), 1);
  setenv("PAIRPATH_PRIVACY_POLICY_URL", "https://example.org/privacy?a=1&b=2", 1);

  Boot();
  ASSERT_TRUE(driver().Tap("Canvas/Privacy"));
  EXPECT_FALSE(std::filesystem::exists(marker)) << "the tap waited for the browser";
  app->Step(3);
  EXPECT_EQ(Scene(), "Title");

  // The script runs in real time, which app steps do not advance, hence the sleeps: 100 × 100 ms,
  // about ten seconds at most. If the marker never appears, the text read below is empty and the
  // comparison fails.
  for (int i = 0; i < 100 && !std::filesystem::exists(marker); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    app->Step(1);
  }
  std::ifstream in(marker);
  std::string url((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(url, "https://example.org/privacy?a=1&b=2");
  // The environment belongs to the whole process and would carry over into later tests.
  unsetenv("PAIRPATH_URL_OPENER");
  unsetenv("PAIRPATH_PRIVACY_POLICY_URL");
}

}  // namespace
}  // namespace pairpath::testing
