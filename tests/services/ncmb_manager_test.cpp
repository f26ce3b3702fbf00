/*
 * Drives NCMBManager through SendLog and checks what ends up in an in-memory store. Each send
 * becomes a record part whose query and save complete on the world's main-thread queue, so nothing
 * finishes until frames run; Settle runs them until Pending reaches zero. The manager's client is
 * static state, which is why SetUp installs a store and TearDown takes it away. Cases differ
 * mainly in whether a user id is already in the settings, since that decides between creating a
 * record blindly and querying for it first.
 */
#include "services/ncmb_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "engine/settings.h"
#include "engine/world.h"
#include "in_memory_data_store.h"

namespace pairpath::services {
namespace {

namespace fs = std::filesystem;
using testing::InMemoryDataStore;

// A fresh install: its own data folder, a world, and the play log on an in-memory backend.
class PlayLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pairpath-playlog-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the string itself becomes the path of the
    // new folder.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    // Set before the world is made, so that no settings are opened under another folder.
    setenv("PAIRPATH_DATA_DIR", dir.c_str(), 1);
    world = std::make_unique<engine::World>();
    // The store posts to this world's queue, so world->Frame is what delivers its completions.
    store = std::make_shared<InMemoryDataStore>(world->MainThread());
    NCMBManager::SetClient(store);
  }
  void TearDown() override {
    // The client is static and would otherwise carry this test's store, and its hold on the queue,
    // into the next test.
    NCMBManager::SetClient(nullptr);
    world.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Frames until every record part has finished.
  void Settle() {
    // The limit of 100 frames turns a part that never finishes into a failed assertion instead of
    // a hang.
    for (int i = 0; i < 100 && NCMBManager::Pending() > 0; ++i)
      world->Frame(1.0f / 30, 0);
    ASSERT_EQ(NCMBManager::Pending(), 0u);
  }
  void SetUserId(const std::string& id) {
    world->GetSettings().SetString(NCMBManager::prefsKey, id);
  }
  std::vector<DataStoreObject> Records() { return store->Objects("StageClear"); }

  fs::path dir;
  std::unique_ptr<engine::World> world;
  std::shared_ptr<InMemoryDataStore> store;
};

TEST_F(PlayLogTest, FirstRecordPartMakesAndKeepsTheIdAndCreatesTheRecordWithoutAQuery) {
  NCMBManager::SendLog("SG0", true, true);
  Settle();

  // An id made just now cannot have a record yet, so the part saves straight away.
  EXPECT_EQ(store->queries, 0);
  const std::string id = world->GetSettings().GetString("NCMBUserKey");
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}"))) << id;
  // Flushed at once: a new run reads it from the file.
  EXPECT_EQ(engine::Settings(world->GetSettings().File()).GetString("NCMBUserKey"), id);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].fields,
            (std::map<std::string, std::string>{{"UserId", id}, {"Stage", "SG0"}, {"Shop", ""}}));
}

TEST_F(PlayLogTest, FirstShopSnapshotCreatesTheRecordWithAnEmptyStage) {
  NCMBManager::SendLog("T30S2H0,2,", false, false);
  Settle();
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].Get("Stage"), "");
  EXPECT_EQ(Records()[0].Get("Shop"), "T30S2H0,2,");
}

// A user whose id is stored: every part queries its record first.
TEST_F(PlayLogTest, RecordPartsOfAKnownUser) {
  // With "ab" the old text is 498 characters; the comma and "MC12" make 503. Cutting to 500 drops
  // three from the front, leaving 493 x and "ab,MC12".
  const std::string x496(496, 'x');
  struct Case {
    const char* name;
    bool haveRecord;
    std::string stage, shop;  // the record before
    std::string log;
    bool stagePart, add;
    std::string wantStage, wantShop;
  } cases[] = {
      {"append after a comma", true, "MC0", "", "MC1", true, true, "MC0,MC1", ""},
      {"append to an empty field", true, "", "T0S0H0,", "MC0", true, true, "MC0", "T0S0H0,"},
      {"append of 503 cut to the last 500", true, x496 + "ab", "", "MC12", true, true,
       std::string(493, 'x') + "ab,MC12", ""},
      {"shop replaces Shop, keeps Stage", true, "MC0,BH12", "T10S0H0,", "T30S2H0,2,", false, false,
       "MC0,BH12", "T30S2H0,2,"},
      {"shop with no record yet", false, "", "", "T30S2H0,2,", false, false, "", "T30S2H0,2,"},
      {"event with no record yet", false, "", "", "SHG3", true, true, "SHG3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The world and its settings are shared by the cases, but a new store brings the counters back
    // to zero and removes the records of the case before.
    store = std::make_shared<InMemoryDataStore>(world->MainThread());
    NCMBManager::SetClient(store);
    SetUserId("0a1b2c3d");
    if (c.haveRecord)
      store->Put("StageClear", {{"UserId", "0a1b2c3d"}, {"Stage", c.stage}, {"Shop", c.shop}});
    // Put after the user's own record, so that one is at index 0 when it exists. Otherwise the
    // stranger is at 0 and the record created by the send follows at 1.
    store->Put("StageClear", {{"UserId", "99999999"}, {"Stage", "MC0"}, {"Shop", ""}});

    NCMBManager::SendLog(c.log, c.stagePart, c.add);
    Settle();

    EXPECT_EQ(store->queries, 1);
    ASSERT_EQ(Records().size(), 2u);
    const DataStoreObject mine = Records()[c.haveRecord ? 0 : 1];
    EXPECT_EQ(mine.Get("UserId"), "0a1b2c3d");
    EXPECT_EQ(mine.Get("Stage"), c.wantStage);
    EXPECT_EQ(mine.Get("Shop"), c.wantShop);
    EXPECT_EQ(Records()[c.haveRecord ? 1 : 0].Get("Stage"), "MC0") << "another user's record";
  }
}

TEST_F(PlayLogTest, AppendKeepsTheLastFiveHundredCharactersNotBytes) {
  // 498 + 1 + 4 is 503, cut to 500; the next line's 498 + 1 + 1 is exactly 500.
  EXPECT_EQ(NCMBManager::Appended(std::string(498, 'x'), "MC12").size(), 500u);
  EXPECT_EQ(NCMBManager::Appended(std::string(498, 'x'), "M"), std::string(498, 'x') + ",M")
      << "exactly 500 is kept whole";
  // Text the app never writes, but a cut must not leave half a character behind.
  const std::string kana = "あ";  // 3 bytes
  std::string kanaText;
  for (int i = 0; i < 600; ++i)
    kanaText += kana;
  const std::string cut = NCMBManager::Appended(kanaText, "M");
  EXPECT_EQ(cut.substr(0, 3), kana);
  // 600 kana, a comma and the event are 602 characters, so 102 kana go and 498 stay: 1494 bytes
  // plus 2.
  EXPECT_EQ(cut.size(), 498u * 3 + 2);  // 498 kana, the comma, the event
}

TEST_F(PlayLogTest, AFailedQueryDropsThatPartAndTheNextOneStillRuns) {
  SetUserId("0a1b2c3d");
  store->Put("StageClear", {{"UserId", "0a1b2c3d"}, {"Stage", "MC0"}, {"Shop", ""}});
  store->queryError = "offline";
  NCMBManager::SendLog("MC1", true, true);
  Settle();
  // The failed query must not be taken for "no record", which would create a second record for the
  // same user.
  EXPECT_EQ(store->saves, 0);

  store->queryError.reset();
  NCMBManager::SendLog("MC2", true, true);
  Settle();
  // MC1 is lost for good: the failed part is not retried or merged into the next.
  EXPECT_EQ(Records()[0].Get("Stage"), "MC0,MC2");
}

TEST_F(PlayLogTest, WithNoBackendEveryPartIsDroppedAndNothingIsStored) {
  NCMBManager::SetClient(nullptr);
  NCMBManager::SendLog("MC0", true, true);
  // Zero before any frame has run: the part is dropped inside SendLog rather than queued.
  EXPECT_EQ(NCMBManager::Pending(), 0u);
  world->Frame(1.0f / 30, 0);
  EXPECT_EQ(store->queries + store->saves, 0);
  EXPECT_FALSE(world->GetSettings().HasKey("NCMBUserKey"));
}

// Sends made before the earlier ones have answered: each must see the previous part's save.
TEST_F(PlayLogTest, OverlappingSendsMakeOneRecordAndKeepEveryAppendInCallOrder) {
  NCMBManager::SendLog("MC0", true, true);
  NCMBManager::SendLog("MC1", true, true);
  NCMBManager::SendLog("T10S0H0,", false, false);
  NCMBManager::SendLog("MG2", true, true);
  Settle();
  ASSERT_EQ(Records().size(), 1u);
  // If the parts ran side by side, two could read the same old Stage and the later save would
  // erase the other's event, or each could create a record of its own.
  EXPECT_EQ(Records()[0].Get("Stage"), "MC0,MC1,MG2");
  EXPECT_EQ(Records()[0].Get("Shop"), "T10S0H0,");
}

TEST_F(PlayLogTest, WhenOneIdHasSeveralRecordsTheOldestOneIsUpdated) {
  SetUserId("0a1b2c3d");
  // Both records match the query, and the store returns them in creation order, so the first
  // result is the oldest.
  store->Put("StageClear", {{"UserId", "0a1b2c3d"}, {"Stage", "MC0"}, {"Shop", ""}});
  store->Put("StageClear", {{"UserId", "0a1b2c3d"}, {"Stage", "MC5"}, {"Shop", ""}});
  NCMBManager::SendLog("MC1", true, true);
  Settle();
  EXPECT_EQ(Records()[0].Get("Stage"), "MC0,MC1");
  EXPECT_EQ(Records()[1].Get("Stage"), "MC5");
}

TEST_F(PlayLogTest, CompletionsForAReplacedClientAreIgnored) {
  SetUserId("0a1b2c3d");
  store->Put("StageClear", {{"UserId", "0a1b2c3d"}, {"Stage", "MC0"}, {"Shop", ""}});
  NCMBManager::SendLog("MC1", true, true);
  // Uses the same queue as the old store, so the frames in Settle deliver the answers of both.
  auto other = std::make_shared<InMemoryDataStore>(world->MainThread());
  NCMBManager::SetClient(other);
  NCMBManager::SendLog("MC2", true, true);
  Settle();
  // The old client's query answered, but its part was forgotten with it.
  EXPECT_EQ(store->saves, 0);
  ASSERT_EQ(other->Objects("StageClear").size(), 1u);
  // The new store starts empty, so MC2 makes a fresh record. A part carried over from the old
  // client would show here as "MC1,MC2".
  EXPECT_EQ(other->Objects("StageClear")[0].Get("Stage"), "MC2");
}

}  // namespace
}  // namespace pairpath::services
