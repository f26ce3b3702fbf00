#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../app/app_fixture.h"
#include "art/backgrounds.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "engine/world.h"
#include "picture_math.h"

namespace pairpath::art {
namespace {

// A text of a menu screen that lies straight on the background, and where.
struct OnBackground {
  std::string what;
  engine::Color color;
  engine::Rect area;  // design units: centre and size, y up
};

engine::Rect WorldRect(const engine::Node* n) {
  const engine::Affine m = n->WorldMatrix();
  const engine::Vec2 c = m.Translation();
  return {c.x, c.y, n->size.x * m.ScaleX(), n->size.y * m.ScaleY()};
}

bool Contains(const engine::Rect& r, engine::Vec2 p) {
  return std::abs(p.x - r.x) <= r.width / 2 && std::abs(p.y - r.y) <= r.height / 2;
}

// Walks in drawing order, so a text is over every picture met before it; the screen's own
// background is the one picture every text may lie on.
struct Walk {
  const engine::Node* background;
  std::vector<engine::Rect> pictures;
  std::vector<OnBackground> texts;

  void Visit(const engine::Node* n) {
    if (!n->ActiveSelf())
      return;
    if (n != background && n->Get<engine::Image>())
      pictures.push_back(WorldRect(n));
    if (const auto* t = n->Get<engine::Text>(); t && !t->text.empty()) {
      const engine::Rect r = WorldRect(n);
      const bool covered =
          std::any_of(pictures.begin(), pictures.end(), [&](const engine::Rect& p) {
            return Contains(p, {r.x, r.y});
          });
      if (!covered)
        texts.push_back({n->Path(), t->color, r});
    }
    for (size_t i = 0; i < n->ChildCount(); ++i)
      Visit(n->Child(i));
  }
};

class MenuTexts : public pairpath::testing::AppTest {};

// Walks the menu screens as they are built, finds every text that has only the background
// behind it, and measures its colour against each background under its box.
TEST_F(MenuTexts, EveryTextOnTheBackgroundReadsOnEveryBackground) {
  Boot();
  std::vector<OnBackground> texts;
  const auto registered = app->World().Scenes().Registered();
  for (const std::string scene : {"Title", "StageTypeSelect", "StageSelect", "Shop"}) {
    if (std::none_of(registered.begin(), registered.end(),
                     [&](const engine::SceneInfo& s) { return s.name == scene; }))
      continue;  // the shop comes with its own screen
    if (scene != "Title")
      Go(scene);
    const engine::Node* canvas = app->World().SceneRoot()->Find("Canvas");
    ASSERT_NE(canvas, nullptr) << scene;
    Walk walk{canvas->Find("Background"), {}, {}};
    ASSERT_NE(walk.background, nullptr) << scene;
    walk.Visit(canvas);
    texts.insert(texts.end(), walk.texts.begin(), walk.texts.end());
  }
  ASSERT_GE(texts.size(), 5u);  // titles, tagline, counts, page, legend, tips
  for (int i = 0; i < BackgroundCount(); ++i) {
    const PictureRef bg = Background(i);
    for (const OnBackground& t : texts) {
      const float text = testing::Luminance({testing::ToLinear(uint8_t(t.color.r * 255)),
                                             testing::ToLinear(uint8_t(t.color.g * 255)),
                                             testing::ToLinear(uint8_t(t.color.b * 255)), 1});
      std::vector<float> ground = testing::LuminancesIn(*bg, t.area);
      ASSERT_FALSE(ground.empty()) << t.what;
      double sum = 0;
      for (float l : ground)
        sum += l;
      // The text as a whole reads at 4.5 : 1 against the ground's average, and no more than a
      // tenth of the ground (stars, a moon, a lantern) comes closer to it than 3 : 1.
      EXPECT_GE(testing::ContrastRatio(text, float(sum / ground.size())), 4.5f)
          << BackgroundName(i, false) << ": " << t.what;
      std::nth_element(ground.begin(), ground.begin() + ground.size() * 9 / 10, ground.end());
      EXPECT_GE(testing::ContrastRatio(text, ground[ground.size() * 9 / 10]), 3.0f)
          << BackgroundName(i, false) << ": " << t.what;
    }
  }
}

}  // namespace
}  // namespace pairpath::art
