/*
 * Boots the app on four backgrounds and an in-memory play log, and walks it in and out of the shop
 * through the same buttons a player taps. SetUp must run before Open, and Open before manager is
 * used, because each Open fetches the manager of the newly built scene.
 */
#include "shop_fixture.h"

#include "app/main_manager.h"
#include "art/pictures.h"
#include "art/sounds.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "services/ncmb_manager.h"

namespace pairpath::testing {

void ShopTest::SetUp() {
  AppTest::SetUp();
  const int prices[] = {0, 30, 50, 80};
  for (int32_t id = 0; id < 4; ++id)
    table.DataList.push_back({id,
                              art::Background(id),
                              prices[id],
                              "背景" + std::to_string(id),
                              "Background " + std::to_string(id),
                              nullptr,
                              {},
                              {},
                              {},
                              {}});
  Boot();
  MainManager::instance->backGroundData = &table;
  // The backend needs the running world's main thread, so it can only be made once the app exists.
  backend = std::make_shared<InMemoryDataStore>(app->World().MainThread());
  services::NCMBManager::SetClient(backend);
}

void ShopTest::TearDown() {
  // The client is detached while the app it was built on is still alive.
  services::NCMBManager::SetClient(nullptr);
  AppTest::TearDown();
}

void ShopTest::Open() {
  Go("StageTypeSelect");
  ASSERT_TRUE(driver().Tap("Canvas/Shop"));
  // Two fade times cover the fade out and the fade in; 0.2 s is slack.
  app->Advance(2 * MainManager::instance->fadeTime + 0.2f);
  ASSERT_EQ(Scene(), "Shop");
  manager = app->World().SceneRoot()->GetInChildren<ShopManager>();
  ASSERT_NE(manager, nullptr);
}

void ShopTest::Leave() {
  ASSERT_TRUE(driver().Tap("Canvas/Back"));
  app->Advance(2 * MainManager::instance->fadeTime + 0.2f);
  ASSERT_EQ(Scene(), "StageTypeSelect");
  SettleLog();
}

void ShopTest::SettleLog() {
  // The limit of 100 frames turns a request that never finishes into a failed assertion instead of
  // a hang.
  for (int i = 0; i < 100 && services::NCMBManager::Pending() > 0; ++i)
    app->Step();
  ASSERT_EQ(services::NCMBManager::Pending(), 0u);
}

std::string ShopTest::ShopRecord() {
  const auto records = backend->Objects(services::NCMBManager::GetObjeName());
  return records.empty() ? "" : records.front().Get("Shop");
}

int ShopTest::Fanfares() {
  const std::string fanfare = art::FanfareSound()->name;
  int n = 0;
  for (const auto& c : app->Audio().calls)
    n += !c.loop && c.clip == fanfare;
  return n;
}

void ShopTest::SetBalance(int tickets) {
  engine::Settings::Batch batch(SaveData::Store());
  // Without this flag the first visit would replace the balance by the recount: 80 would become 0
  // when no stage is perfectly cleared.
  SaveData::SetIsFirstTicket(false);
  SaveData::SetHaveTicket(tickets);
}

}  // namespace pairpath::testing
