// Every text the walk through the screens draws stays inside its box, measured with the font it is
// drawn with, on the smallest phone the game is laid out for, in both languages.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/draw_list.h"
#include "engine/node.h"
#include "engine/text_layout.h"
#include "engine/world.h"
#include "platform/sdl_app.h"
#include "scenes/advert_views.h"
#include "scenes/registry.h"
#include "scenes/tour.h"
#include "services/own_ad_client.h"
#include "test_support/temp_folder.h"

namespace pairpath {
namespace {

namespace fs = std::filesystem;

class TextFitTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    dir = temp.Path();
    setenv("PAIRPATH_DATA_DIR", dir.c_str(), 1);
  }
  void TearDown() override {
    app.reset();
    unsetenv("PAIRPATH_DATA_DIR");
  }

  // Each drawn text that leaves its box, told once per node and text.
  void Check(const std::string& where) {
    engine::World& world = app->World();
    // Half a pixel: the font's widths are whole pixels.
    const float slack = 0.5f / world.PixelScale();
    std::vector<engine::DrawItem> items;
    engine::BuildDrawList(world, items);
    for (const engine::DrawItem& item : items) {
      if (item.kind != engine::DrawItem::kText || !item.text || item.text->text.empty())
        continue;
      const engine::TextExtent e = engine::MeasureText(world, *item.text);
      if (e.Fits(slack))
        continue;
      const std::string key = item.text->node()->Path() + "|" + item.text->text;
      if (std::find(seen.begin(), seen.end(), key) != seen.end())
        continue;
      seen.push_back(key);
      ADD_FAILURE() << fmt::format(
          "{}: {} \"{}\" takes {:.0f}×{:.0f} ({} lines) of a {:.0f}×{:.0f} box", where,
          item.text->node()->Path(), item.text->text, e.size.x, e.size.y, e.lines, e.box.x,
          e.box.y);
    }
  }

  TempFolder temp;
  fs::path dir;
  std::unique_ptr<platform::SdlApp> app;
  std::vector<std::string> seen;
};

TEST_P(TextFitTest, EveryTextOfTheWalkStaysInItsBoxOnASmallPhone) {
  std::string error;
  app = platform::SdlApp::Create({360, 640, "fit", false}, &error);
  ASSERT_NE(app, nullptr) << error;
  engine::World& world = app->World();
  world.GetDevice().SetLanguageOverride(GetParam());
  scenes::RegisterScenes(world.Scenes());
  engine::Driver& driver = app->Driver();
  ASSERT_TRUE(driver.LoadScene(scenes::kBootIndex));

  for (const scenes::TourStep& step : scenes::TourSteps()) {
    const std::string name = step.screen + "-" + step.step;
    std::string why;
    if (step.action) {
      ASSERT_TRUE(step.action(driver, why)) << name << ": " << why;
    }
    driver.Advance(step.waitSeconds);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!step.expectNode.empty() && !driver.IsActive(step.expectNode) &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      driver.Step(1);
    }
    Check(name);
  }

  // Every advert, in the strip and on the full-screen card, whichever the walk happened to show.
  auto* views = world.PersistentRoot()->GetInChildren<scenes::AdvertViews>();
  ASSERT_NE(views, nullptr);
  for (int i = 0; i < services::kOwnAdvertCount; ++i) {
    const auto advert = static_cast<services::OwnAdvert>(i);
    views->ShowBanner(advert, nullptr);
    views->ShowInterstitial(advert, nullptr, [] {});
    driver.Step(2);
    Check(fmt::format("advert {}", i));
    views->HideInterstitial();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::Values("en", "ja"));

}  // namespace
}  // namespace pairpath
