#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/main_manager.h"
#include "app/save_data.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "shop_fixture.h"

namespace pairpath::testing {
namespace {

std::string EntryPath(int i) {
  return "Canvas/List/Entry" + std::to_string(i);
}

// The count is 3 + 0 + 1 = 4 perfect clears, so 40 tickets. The earlier 7 is replaced, not added
// to, or the label would read 47.
TEST_F(ShopTest, FirstVisitReplacesTheBalanceByTenPerPerfectClearOfEveryMode) {
  using S = StageState;
  // 3 perfect clears and two give-ups in the 6×6 mode (a stray clear after the open stage does not
  // count), none in the 8×8 mode, 1 in the block mode.
  SetStates(GameMode::normal66, {S::PerfectClear, S::AnswerClear, S::PerfectClear, S::AnswerClear,
                                 S::PerfectClear, S::Select, S::PerfectClear});
  SetStates(GameMode::normal88, {S::AnswerClear, S::Select});
  SetStates(GameMode::block77, {S::PerfectClear, S::Select});
  SaveData::SetHaveTicket(7);
  Open();
  EXPECT_EQ(driver().TextOf("Canvas/Balance/Count"), "40");
  // The visit ends with the shared selection on the block mode, so code that runs after it has to
  // set the mode it needs.
  EXPECT_EQ(CurrentSelection().gameMode, GameMode::block77);
  // Both reached the disk: a new run neither grants the tickets again nor loses them.
  engine::Settings onDisk(SaveData::Store().File());
  // A second Settings on the same file sees only what was written out, not what the live store
  // remembers.
  EXPECT_EQ(onDisk.GetInt(SaveData::HaveTicketSave, -1), 40);
  EXPECT_EQ(onDisk.GetInt(SaveData::FirstTicketSave, -1), 1);

  // A later visit keeps the balance as stored.
  Leave();
  // 15 differs from the 40 a recount would give, so the label shows which of the two happened.
  SaveData::SetHaveTicket(15);
  Open();
  EXPECT_EQ(driver().TextOf("Canvas/Balance/Count"), "15");
}

TEST_F(ShopTest, APurchaseNeedsThePriceAndIsSilentWhenRefused) {
  // The cases sit on the edges of the rule: 30 is exactly enough and leaves 0, 29 is one short,
  // and 100 would be plenty but the background is already owned, so nothing is charged.
  struct Case {
    int balance;
    bool ownedBefore;
    bool bought;
    int balanceAfter;
  };
  // Background 1 costs 30.
  for (const Case c :
       {Case{30, false, true, 0}, Case{29, false, false, 29}, Case{100, true, false, 100}}) {
    SCOPED_TRACE(c.balance);
    SetBalance(c.balance);
    SaveData::SetHaveBackGround(1, c.ownedBefore);
    Open();
    // Sound calls pile up over the rounds of this loop, so only the difference counts.
    const int fanfares = Fanfares();
    // The tap is tried in every round and may fail only when the background is owned. With 29
    // tickets the button still takes the tap, so the refusal has to come after it.
    ASSERT_TRUE(driver().Tap(EntryPath(1) + "/Buy") || c.ownedBefore);
    if (c.ownedBefore)
      manager->Buy(table.DataList[1]);  // its button is hidden; the refusal still holds
    EXPECT_EQ(SaveData::GetHaveBackGround(1), c.bought || c.ownedBefore);
    EXPECT_EQ(SaveData::HaveTicket(), c.balanceAfter);
    EXPECT_EQ(driver().TextOf("Canvas/Balance/Count"), std::to_string(c.balanceAfter));
    EXPECT_EQ(Fanfares(), fanfares + (c.bought ? 1 : 0));
    EXPECT_EQ(driver().IsActive("Canvas/BuyEnd"), c.bought);
    EXPECT_EQ(manager->changed, c.bought);
    // Bought, not put to use.
    EXPECT_EQ(SaveData::SelectHaveBackGround(), 0);
    if (c.bought) {
      EXPECT_TRUE(driver().IsActive(EntryPath(1) + "/Have/Use"));
      EXPECT_EQ(driver().TextOf("Canvas/BuyEnd/Panel/Name"), "Background 1");
      // The ticket of the reward moment is on its way, then lands and goes.
      EXPECT_TRUE(driver().IsActive("Canvas/Flyers/Ticket"));
      app->Advance(1.5f);
      EXPECT_FALSE(driver().IsActive("Canvas/Flyers/Ticket"));
      engine::Settings onDisk(SaveData::Store().File());
      EXPECT_EQ(onDisk.GetInt(SaveData::HaveBackGroundSave + "1", -1), 1);
      EXPECT_EQ(onDisk.GetInt(SaveData::HaveTicketSave, -1), c.balanceAfter);
      ASSERT_TRUE(driver().Tap("Canvas/BuyEnd/Panel/Close"));
      EXPECT_FALSE(driver().IsActive("Canvas/BuyEnd"));
      EXPECT_EQ(manager->buyEndImage->picture, nullptr) << "a closed panel lets its picture go";
    }
    // Going back to the mode select and draining the log gives the next round a fresh screen and a
    // new manager.
    Leave();
  }
}

// An owned entry is never locked, however far its price is above the balance.
TEST_F(ShopTest, PricesAboveTheBalanceTurnRedAndCoveredUnlessOwned) {
  SetBalance(70);
  SaveData::SetHaveBackGround(3, true);  // 80, owned
  Open();
  const auto tooDear = [&](int i) {
    const BackGroundNode* e = manager->Entries().at(i);
    const bool red = e->ticket->color == e->tooDearColor;
    EXPECT_EQ(red, e->coverObje->ActiveSelf()) << i;
    EXPECT_TRUE(red || e->ticket->color == e->priceColor) << i;
    return red;
  };
  EXPECT_EQ(std::vector<bool>({tooDear(0), tooDear(1), tooDear(2), tooDear(3)}),
            std::vector<bool>({false, false, false, false}));
  ASSERT_TRUE(driver().Tap(EntryPath(2) + "/Buy"));  // 50: 20 left
  EXPECT_EQ(std::vector<bool>({tooDear(0), tooDear(1), tooDear(2), tooDear(3)}),
            std::vector<bool>({false, true, false, false}));
  EXPECT_EQ(driver().TextOf(EntryPath(2) + "/Price/Count"), "50");
}

TEST_F(ShopTest, OnlyAnOwnedOtherBackgroundCanBeSelectedAndTheButtonSoundPlaysAlways) {
  SetBalance(0);
  SaveData::SetHaveBackGround(2, true);
  Open();
  struct Case {
    int id;
    bool selects;
  };
  // The cases build on each other: 1 is not owned, 0 is already in use, 2 is owned and gets
  // selected, and the second 2 is refused because it is now the one in use.
  for (const Case c : {Case{1, false}, Case{0, false}, Case{2, true}, Case{2, false}}) {
    SCOPED_TRACE(c.id);
    const bool changedBefore = manager->changed;
    const int taps = Taps();
    const int selectedBefore = SaveData::SelectHaveBackGround();
    manager->Select(table.DataList[c.id]);
    EXPECT_EQ(Taps(), taps + 1);
    EXPECT_EQ(SaveData::SelectHaveBackGround(), c.selects ? c.id : selectedBefore);
    // The flag stays set once raised, so the refused last case must leave it true.
    EXPECT_EQ(manager->changed, changedBefore || c.selects);
  }
  // The shop's own background and the list follow the selection.
  EXPECT_EQ(driver().Find("Canvas/Background")->Get<engine::Image>()->picture,
            table.DataList[2].Sprite());
  EXPECT_TRUE(driver().IsActive(EntryPath(2) + "/Have/InUse"));
  EXPECT_FALSE(driver().IsActive(EntryPath(0) + "/Have/InUse"));
  // Background 0 was never bought here, yet it can be put to use again.
  EXPECT_TRUE(driver().IsActive(EntryPath(0) + "/Have/Use"));
}

TEST_F(ShopTest, PreviewShowsThePictureFullScreenAndChangesNothing) {
  SetBalance(0);
  Open();
  const int taps = Taps();
  // Entry 3 costs 80 and the balance is 0, so a preview depends neither on price nor on ownership.
  ASSERT_TRUE(driver().Tap(EntryPath(3) + "/View"));
  EXPECT_EQ(Taps(), taps + 1);
  EXPECT_TRUE(driver().IsActive("Canvas/Preview"));
  EXPECT_EQ(driver().Find("Canvas/Preview/Picture")->Get<engine::Image>()->picture,
            table.DataList[3].Sprite());
  ASSERT_TRUE(driver().Tap("Canvas/Preview/Close"));
  EXPECT_FALSE(driver().IsActive("Canvas/Preview"));
  EXPECT_EQ(driver().Find("Canvas/Preview/Picture")->Get<engine::Image>()->picture, nullptr)
      << "a closed preview lets its picture go";
  EXPECT_FALSE(manager->changed);
  Leave();
  // With the changed flag still false, leaving writes no record.
  EXPECT_EQ(backend->saves, 0);
}

TEST_F(ShopTest, LeavingAfterAChangeSendsTheShopRecordOnce) {
  struct Case {
    const char* what;
    bool ownThree;
    std::function<void()> act;
    std::string record;  // empty: none sent
  };
  // In a record, T is followed by the balance, S by the selected id and H by the owned ids, each
  // closed by a comma. Buying background 2 for 50 out of 80 gives T30, S0 and H0,2,.
  const Case cases[] = {
      {"nothing", false, [] {}, ""},
      {"a purchase", false, [this] { ASSERT_TRUE(driver().Tap(EntryPath(2) + "/Buy")); },
       "T30S0H0,2,"},
      {"a selection", true, [this] { manager->Select(table.DataList[3]); }, "T80S3H0,3,"},
      // The record counts the change, not the outcome.
      {"a selection and back", true,
       [this] {
         manager->Select(table.DataList[3]);
         manager->Select(table.DataList[0]);
       },
       "T80S0H0,3,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case on a fresh install with a backend of its own.
    TearDown();
    // The new app leaves manager pointing into the old world until Open fetches the new one.
    SetUp();
    SetBalance(80);
    SaveData::SetHaveBackGround(3, c.ownThree);
    Open();
    c.act();
    // A second press while the screen fades out is ignored.
    manager->StageTypeSelect();
    manager->StageTypeSelect();
    app->Advance(2 * MainManager::instance->fadeTime + 0.2f);
    SettleLog();
    EXPECT_EQ(Scene(), "StageTypeSelect");
    EXPECT_EQ(ShopRecord(), c.record);
    // The counter also catches a second save of the same content, which the record alone would not
    // show.
    EXPECT_EQ(backend->saves, c.record.empty() ? 0 : 1);
  }
}

// Esc or the back key closes the panel on top first; with none open it leaves as the back button
// does, record and all.
TEST_F(ShopTest, TheBackKeyClosesAPanelFirstThenLeavesWithTheRecord) {
  SetBalance(80);
  Open();
  ASSERT_TRUE(driver().Tap(EntryPath(1) + "/View"));
  ASSERT_TRUE(driver().IsActive("Canvas/Preview"));
  driver().PressBack();
  EXPECT_FALSE(driver().IsActive("Canvas/Preview"));
  EXPECT_EQ(manager->previewImage->picture, nullptr) << "a closed panel lets its picture go";
  EXPECT_EQ(Scene(), "Shop");

  ASSERT_TRUE(driver().Tap(EntryPath(2) + "/Buy"));
  ASSERT_TRUE(driver().IsActive("Canvas/BuyEnd"));
  driver().PressBack();
  EXPECT_FALSE(driver().IsActive("Canvas/BuyEnd"));
  app->Advance(2 * MainManager::instance->fadeTime + 0.2f);
  EXPECT_EQ(Scene(), "Shop");

  driver().PressBack();
  driver().PressBack();  // dropped while the screen fades out
  app->Advance(2 * MainManager::instance->fadeTime + 0.2f);
  SettleLog();
  EXPECT_EQ(Scene(), "StageTypeSelect");
  EXPECT_EQ(ShopRecord(), "T30S0H0,2,");
  EXPECT_EQ(backend->saves, 1);
}

TEST_F(ShopTest, EntryNamesFollowTheDeviceLanguage) {
  SetBalance(0);
  for (const auto& [locale, name] :
       {std::pair{"ja_JP.UTF-8", "背景2"}, {"en_US.UTF-8", "Background 2"}}) {
    // The language is set before Open, so the entries are built under it. The second round needs
    // no Leave, since Open starts by going to the mode select itself.
    app->World().GetDevice().SetLanguageOverride(locale);
    Open();
    EXPECT_EQ(driver().TextOf(EntryPath(2) + "/Name"), name) << locale;
    EXPECT_EQ(table.DataList[2].GetName(), name) << locale;
  }
}

}  // namespace
}  // namespace pairpath::testing
