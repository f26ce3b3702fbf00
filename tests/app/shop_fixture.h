#pragma once

#include <memory>
#include <string>

#include "app/back_ground_data.h"
#include "app/shop_manager.h"
#include "app_fixture.h"
#include "in_memory_data_store.h"

namespace pairpath::testing {

// The app booted on a small background table of known prices (0, 30, 50, 80), with the play log
// on an in-memory backend.
class ShopTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Through the mode select into the shop, as a player goes.
  void Open();
  // Leaves with the back button and lets the play log finish.
  void Leave();
  // Frames until every play-log part has finished.
  void SettleLog();
  // The "Shop" field of the one play-log record; empty when there is no record.
  std::string ShopRecord();
  // Sound effect 1 plays so far.
  int Fanfares();
  // Pretends the one-time recount already ran, with this balance.
  void SetBalance(int tickets);

  BackGroundData table;
  std::shared_ptr<InMemoryDataStore> backend;
  ShopManager* manager = nullptr;
};

}  // namespace pairpath::testing
