/*
 * Checks the background table, the lookup of an entry by id, the selection kept in the save data
 * and the size at which screens hold their pictures. The table tests need no app. The selection
 * tests boot one, because they go through the save data and look at the images that real scenes
 * build.
 */
#include <gtest/gtest.h>

#include "app/back_ground_data.h"
#include "app/back_ground_manager.h"
#include "app/main_manager.h"
#include "app/save_data.h"
#include "app/shop_manager.h"
#include "app/shown_pixels.h"
#include "app_fixture.h"
#include "engine/image.h"
#include "engine/world.h"
#include "stages/stage_data.h"

namespace pairpath::testing {
namespace {

TEST(BackGroundTableTest, IdsAreListPositionsFromZeroWithNamesAndRisingPrices) {
  const BackGroundData& table = BackGroundTable();
  ASSERT_FALSE(table.DataList.empty());
  for (size_t i = 0; i < table.DataList.size(); ++i) {
    const BackGroundData::Data& d = table.DataList[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(d.id, static_cast<int32_t>(i));
    // Drawn when asked, never held by the table: the collection at full size is over 100 MB.
    EXPECT_EQ(d.sprite, nullptr);
    EXPECT_EQ(d.thumbnail, nullptr);
    const engine::PictureRef full = d.Sprite(), thumb = d.Thumbnail();
    ASSERT_TRUE(full && thumb);
    EXPECT_EQ(full->width, 1080);
    EXPECT_LT(thumb->width, full->width);
    EXPECT_FALSE(d.nameJp.empty());
    EXPECT_FALSE(d.nameNotJp.empty());
    if (i > 0) {
      // Strictly rising, so equal prices fail too; comparing neighbours is enough to prove the
      // order of the whole list.
      EXPECT_GT(d.needTicket, table.DataList[i - 1].needTicket);
      EXPECT_NE(d.nameNotJp, table.DataList[i - 1].nameNotJp);
    }
  }
  // The first purchase is within reach of a few first clears.
  ASSERT_GE(table.DataList.size(), 2u);
  EXPECT_LE(table.DataList[1].needTicket, 5 * 10);
}

TEST(BackGroundDataTest, GetDataFindsTheFirstEntryOfAnId) {
  BackGroundData table;
  // Two entries share id 3 with prices 10 and 20, so the price tells which one was found. Id 1
  // falls in the gap and must give null.
  table.DataList = {{0, nullptr, 0, "a", "A", nullptr, {}, {}, {}, {}},
                    {3, nullptr, 10, "b", "B", nullptr, {}, {}, {}, {}},
                    {3, nullptr, 20, "c", "C", nullptr, {}, {}, {}, {}}};
  ASSERT_NE(table.GetData(3), nullptr);
  EXPECT_EQ(table.GetData(3)->needTicket, 10);
  EXPECT_EQ(table.GetData(1), nullptr);
  EXPECT_EQ(BackGroundData{}.GetData(0), nullptr);
}

class BackGroundSelectionTest : public AppTest {};

TEST_F(BackGroundSelectionTest, ASelectionTheTableLacksFallsBackToEntryZero) {
  Boot();
  const BackGroundData& table = BackGroundTable();
  struct Case {
    int stored;
    int expected;
  };
  const int last = static_cast<int>(table.DataList.size()) - 1;
  // In a table of four entries these are 3, 4, -1 and 1000: the first is kept, and the others fall
  // back to 0.
  for (const Case c : {Case{last, last}, Case{last + 1, 0}, Case{-1, 0}, Case{1000, 0}}) {
    SaveData::SetSelectHaveBackGround(c.stored);
    const BackGroundData::Data* d = table.GetSelectData();
    ASSERT_NE(d, nullptr) << c.stored;
    EXPECT_EQ(d->id, c.expected) << c.stored;
  }
  // Without entries there is no entry zero to fall back to, so the result is null.
  EXPECT_EQ(BackGroundData{}.GetSelectData(), nullptr);
}

TEST_F(BackGroundSelectionTest, MenuScreensDrawTheSelectedBackground) {
  Boot();
  SaveData::SetHaveBackGround(2, true);
  // Entry 2 rather than 0, so a screen that ignored the selection and drew the fallback would
  // fail.
  SaveData::SetSelectHaveBackGround(2);
  // The game screen needs a stage to show; without one it goes back to the list.
  CurrentSelection().stageSource = StageData::MiniData()[0];
  // Title comes last: Boot opened it before the selection changed, so it is entered again with
  // entry 2 selected.
  for (const char* scene : {"StageTypeSelect", "StageSelect", "Game", "Title"}) {
    Go(scene);
    auto* image = driver().Find("Canvas/Background")->Get<engine::Image>();
    ASSERT_NE(image, nullptr) << scene;
    EXPECT_EQ(image->picture, BackGroundTable().DataList[2].Sprite()) << scene;
  }
}

// Backgrounds are held at the size they show (a quarter of the memory on a 540 × 960 screen), and
// a window that changes size gets them drawn again for it, on the screens and in the shop's list.
TEST_F(BackGroundSelectionTest, PicturesAreHeldAtTheSizeTheyShowAndFollowTheWindow) {
  Boot();
  struct Size {
    int width, height;
  };
  auto heldAsShown = [&](engine::Image* image, const char* what, Size window) {
    ASSERT_NE(image, nullptr) << what;
    ASSERT_NE(image->picture, nullptr) << what;
    // The expected size is worked out anew from the image as it is laid out now, so the same check
    // serves every window shape.
    const auto shown = ShownPixelsOf(*image);
    ASSERT_TRUE(shown.has_value()) << what;
    EXPECT_EQ(image->picture->width, shown->HeldWidth())
        << what << " in " << window.width << "x" << window.height;
    EXPECT_EQ(image->picture->height, shown->HeldHeight())
        << what << " in " << window.width << "x" << window.height;
  };
  for (const char* scene : {"Title", "StageSelect", "Shop"}) {
    // Each scene is entered at the size that needs the full picture. The smaller windows that
    // follow therefore test a resize of a screen already open, not its first drawing.
    app->World().GetDevice().SetScreenSize(1080, 1920);
    Go(scene);
    auto* background = driver().Find("Canvas/Background")->Get<engine::Image>();
    ASSERT_NE(background, nullptr) << scene;
    EXPECT_EQ(background->picture->width, 1080) << scene << ": the full picture at full size";
    // 540 × 960 halves the full size exactly, 900 × 800 is wider than it is tall, and 333 × 592
    // keeps the 9:16 shape without dividing 1080 evenly, so rounding counts as well.
    for (const Size window : {Size{540, 960}, Size{900, 800}, Size{333, 592}}) {
      app->World().GetDevice().SetScreenSize(window.width, window.height);
      // The frames let the screen react to the new size before its pictures are measured.
      app->Step(2);
      heldAsShown(background, scene, window);
      // Scenes without a ShopManager skip this part. Where there is one, an empty list has to
      // fail, or the loop would pass without checking anything.
      if (auto* shop = app->World().SceneRoot()->GetInChildren<ShopManager>()) {
        ASSERT_FALSE(shop->Entries().empty());
        for (const BackGroundNode* entry : shop->Entries())
          heldAsShown(entry->image, "a list entry", window);
      }
    }
  }
}

}  // namespace
}  // namespace pairpath::testing
