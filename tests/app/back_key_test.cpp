#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_manager.h"
#include "app_fixture.h"
#include "engine/device.h"
#include "engine/world.h"

namespace pairpath::testing {
namespace {

// Esc or the system back key on the menu screens (the shop's panels are in the shop's tests).
class BackKeyTest : public AppTest {
 protected:
  float Fades() const { return 2 * MainManager::instance->fadeTime + 0.2f; }
  bool Quitting() { return app->World().GetDevice().QuitRequested(); }
};

TEST_F(BackKeyTest, EachMenuGoesOneStepTowardsTheTitle) {
  struct Case {
    const char* from;
    const char* to;
    bool fades;  // the title is entered at once, every other screen through the fade
  };
  for (const Case c :
       {Case{"StageSelect", "StageTypeSelect", true}, Case{"StageTypeSelect", "Title", false}}) {
    SCOPED_TRACE(c.from);
    Boot();
    Go(c.from);
    const int taps = Taps();
    driver().PressBack();
    if (c.fades) {
      driver().PressBack();  // dropped while the screen fades out
      app->Advance(Fades());
    } else {
      app->Step(1);
    }
    EXPECT_EQ(Scene(), c.to);
    EXPECT_GE(Taps(), taps + 1);
    // The screen arrived at did not hear the same press: one press, one step.
    EXPECT_FALSE(driver().IsActive("Canvas/QuitDialog"));
    EXPECT_FALSE(Quitting());
  }
}

TEST_F(BackKeyTest, OnTheDesktopTheTitleAsksBeforeQuittingAndAPressCloses) {
  Boot();
  EXPECT_FALSE(driver().IsActive("Canvas/QuitDialog"));
  driver().PressBack();
  ASSERT_TRUE(driver().IsActive("Canvas/QuitDialog"));
  // The question keeps touches off the title below it.
  EXPECT_FALSE(driver().Tap("Canvas/Start"));
  driver().PressBack();  // the panel first
  EXPECT_FALSE(driver().IsActive("Canvas/QuitDialog"));
  EXPECT_EQ(Scene(), "Title");

  driver().PressBack();
  ASSERT_TRUE(driver().Tap("Canvas/QuitDialog/Box/Stay"));
  EXPECT_FALSE(driver().IsActive("Canvas/QuitDialog"));
  EXPECT_FALSE(Quitting());

  driver().PressBack();
  ASSERT_TRUE(driver().Tap("Canvas/QuitDialog/Box/Quit"));
  EXPECT_TRUE(Quitting());
}

// A page in a browser cannot close itself: there the key does nothing on the title.
TEST_F(BackKeyTest, InABrowserTheTitleIgnoresTheKey) {
  struct PageServices : engine::DeviceServices {
    engine::Reachability InternetReachability() const override {
      return engine::Reachability::ViaLocalAreaNetwork;
    }
    bool OpenURL(std::string_view) override { return true; }
  };
  app->World().GetDevice().SetServices(std::make_unique<PageServices>());
  Boot();
  const int taps = Taps();
  driver().PressBack();
  app->Step(3);
  EXPECT_FALSE(driver().IsActive("Canvas/QuitDialog"));
  EXPECT_EQ(Scene(), "Title");
  EXPECT_EQ(Taps(), taps);
  app->World().GetDevice().RequestQuit();
  EXPECT_FALSE(Quitting());
}

}  // namespace
}  // namespace pairpath::testing
