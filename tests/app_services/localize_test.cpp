/*
 * Checks that a localized label chooses its text anew whenever its node is activated, by switching
 * one node on and off under a series of locales.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "app/localize_text.h"
#include "engine/text.h"
#include "platform/headless_app.h"

namespace pairpath {
namespace {

TEST(LocalizeTest, LabelsFollowTheDeviceLanguageOnEachActivation) {
  platform::HeadlessApp app;
  engine::Node* n = app.World().SceneRoot()->AddChild("Label");
  // The node starts inactive so that the first pass of the loop is a real activation too.
  n->SetActive(false);
  auto* text = n->Add<engine::Text>();
  n->Add<LocalizeText>("はじめる", "Start");
  struct Case {
    const char* locale;
    const char* shown;
  };
  const Case cases[] = {{"ja_JP.UTF-8", "はじめる"}, {"en_US", "Start"}, {"ja", "はじめる"},
                        {"fr_FR", "Start"},          {"C", "Start"},     {"", "Start"}};
  for (const Case& c : cases) {
    app.World().GetDevice().SetLanguageOverride(c.locale);
    if (!*c.locale) {
      // Keeps the host's own locale from deciding the result. The variable stays set until the
      // end, which is harmless to the other cases because the empty one comes last.
      setenv("LC_ALL", "C", 1);  // nothing identifiable
    }
    n->SetActive(true);
    EXPECT_EQ(text->text, c.shown) << c.locale;
    EXPECT_EQ(LocalizeText::IsJap(), std::string(c.shown) == "はじめる") << c.locale;
    n->SetActive(false);
  }
  unsetenv("LC_ALL");
}

}  // namespace
}  // namespace pairpath
