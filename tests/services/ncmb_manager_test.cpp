/*
 * Drives NCMBManager's sending of play-log parts against a store in memory and checks the records
 * and settings it leaves. A typical test prepares the settings and the store, calls SendLog, runs
 * frames through Settle until nothing is pending, then reads Records and Stored. A stored
 * anonymous id decides the path: with one, a part queries for its record first; without one, it
 * signs in and creates a record with no query.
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
#include "test_support/temp_folder.h"

namespace pairpath::services {
namespace {

namespace fs = std::filesystem;
using testing::InMemoryDataStore;

// A fresh install: its own data folder, a world, and the play log on an in-memory backend.
class PlayLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = temp.Path();
    // Set before the world is built, so the world has this folder from its start.
    setenv("PAIRPATH_DATA_DIR", dir.c_str(), 1);
    world = std::make_unique<engine::World>();
    store = std::make_shared<InMemoryDataStore>(world->MainThread());
    NCMBManager::SetClient(store);
  }
  void TearDown() override {
    // The client is held statically and would outlast the test, so it is taken away while the
    // world still exists.
    NCMBManager::SetClient(nullptr);
    world.reset();
  }

  // Frames until every record part has finished.
  void Settle() {
    // Completions arrive one frame at a time, and a part may need several in a row, such as query,
    // then save. The limit of 100 frames turns a part that hangs into a failure instead of an
    // endless loop.
    for (int i = 0; i < 100 && NCMBManager::Pending() > 0; ++i)
      world->Frame(1.0f / 30, 0);
    // A fatal assertion in a helper leaves only the helper, so the calling test still runs on to
    // its own checks.
    ASSERT_EQ(NCMBManager::Pending(), 0u);
  }
  void SetUserId(const std::string& id) {
    // Stores the user id alone; without an anonymous id the installation still counts as having no
    // identity.
    world->GetSettings().SetString(NCMBManager::prefsKey, id);
  }
  // An installation that has sent before: its user id, and signed in as its backend user.
  std::string KnownUser(const std::string& id, const std::string& anonymousId = "anon-1") {
    SetUserId(id);
    // Signing in directly keeps signIns at 0, so a test can tell whether the manager signed in by
    // itself. The session is valid only in the current store, so a test that swaps stores must do
    // so before calling this.
    DataStoreSession session = store->SignIn(anonymousId);
    world->GetSettings().SetString(NCMBManager::anonymousIdKey, anonymousId);
    world->GetSettings().SetString(NCMBManager::sessionTokenKey, session.token);
    world->GetSettings().SetString(NCMBManager::backendUserKey, session.userObjectId);
    return session.userObjectId;
  }
  std::string Stored(std::string_view key) { return world->GetSettings().GetString(key); }
  // Copies in creation order, whoever owns them, so index 0 is the oldest record.
  std::vector<DataStoreObject> Records() { return store->Objects("StageClear"); }

  TempFolder temp;
  fs::path dir;
  std::unique_ptr<engine::World> world;
  std::shared_ptr<InMemoryDataStore> store;
};

TEST_F(PlayLogTest, FirstRecordPartSignsInKeepsTheIdentityAndCreatesTheRecordWithoutAQuery) {
  NCMBManager::SendLog("SG0", true, true);
  Settle();

  EXPECT_EQ(store->queries, 0);
  EXPECT_EQ(store->signIns, 1);
  const std::string id = Stored("NCMBUserKey");
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}"))) << id;
  // The form of a random (version 4) UUID: the third group starts with 4, the fourth with 8, 9, a
  // or b.
  EXPECT_TRUE(std::regex_match(Stored(NCMBManager::anonymousIdKey),
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                          "[0-9a-f]{12}")))
      << Stored(NCMBManager::anonymousIdKey);
  // Flushed at once: a new run reads all of it from the file.
  engine::Settings reread(world->GetSettings().File());
  for (std::string_view key : {NCMBManager::prefsKey, NCMBManager::anonymousIdKey,
                               NCMBManager::sessionTokenKey, NCMBManager::backendUserKey}) {
    EXPECT_FALSE(Stored(key).empty()) << key;
    EXPECT_EQ(reread.GetString(key), Stored(key)) << key;
  }
  ASSERT_EQ(Records().size(), 1u);
  // Compares the whole map, so a missing Shop field or an extra one fails too.
  EXPECT_EQ(Records()[0].fields,
            (std::map<std::string, std::string>{{"UserId", id}, {"Stage", "SG0"}, {"Shop", ""}}));
  EXPECT_EQ(Records()[0].owner, Stored(NCMBManager::backendUserKey));

  // The next part uses the kept session: no second sign-in.
  NCMBManager::SendLog("MC0", true, true);
  Settle();
  EXPECT_EQ(store->signIns, 1);
  EXPECT_EQ(Records()[0].Get("Stage"), "SG0,MC0");
}

TEST_F(PlayLogTest, AFirstPartLongerThanTheFieldKeepsItsLastFiveHundredCharacters) {
  std::string events;
  // Stops at 603 characters, with MC118 last. The final 500 then start at the last digit of MC22:
  // the cut goes by length and may split an event. Uncut, the store would refuse the save and
  // there would be no record.
  for (int i = 0; events.size() <= 600; ++i)
    events += (i ? ",MC" : "MC") + std::to_string(i);
  NCMBManager::SendLog(events, true, true);
  Settle();
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].Get("Stage"), events.substr(events.size() - 500));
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
  // 496 and "ab" make 498; the comma and MC12 bring it to 503. Dropping three from the front
  // leaves 493 x and the seven characters "ab,MC12".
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
    // A new store for each case starts the counts and records afresh; the settings carry over, and
    // KnownUser overwrites the identity in them.
    store = std::make_shared<InMemoryDataStore>(world->MainThread());
    NCMBManager::SetClient(store);
    const std::string me = KnownUser("0a1b2c3d");
    // Another installation that drew the same user id: its record must never be touched.
    const std::string other = store->SignIn("anon-other").userObjectId;
    // Put first, so it is the oldest record with this user id. Picking the oldest without regard
    // to owner would hit this one.
    store->Put("StageClear", {{"UserId", "0a1b2c3d"}, {"Stage", "MC0"}, {"Shop", ""}}, other);
    if (c.haveRecord)
      store->Put("StageClear", {{"UserId", "0a1b2c3d"}, {"Stage", c.stage}, {"Shop", c.shop}}, me);

    NCMBManager::SendLog(c.log, c.stagePart, c.add);
    Settle();

    EXPECT_EQ(store->queries, 1);
    EXPECT_EQ(store->signIns, 0);
    // Two in every case: the user's own record is either updated in place or, when the query finds
    // none, created after the other one.
    ASSERT_EQ(Records().size(), 2u);
    const DataStoreObject mine = Records()[1];
    EXPECT_EQ(mine.owner, me);
    EXPECT_EQ(mine.Get("UserId"), "0a1b2c3d");
    EXPECT_EQ(mine.Get("Stage"), c.wantStage);
    EXPECT_EQ(mine.Get("Shop"), c.wantShop);
    EXPECT_EQ(Records()[0].Get("Stage"), "MC0") << "another installation's record";
  }
}

TEST_F(PlayLogTest, AppendKeepsTheLastFiveHundredCharactersNotBytes) {
  // 498 + 1 + 4 is 503, cut to 500; with a one-letter event it is 498 + 1 + 1, which needs no cut.
  EXPECT_EQ(NCMBManager::Appended(std::string(498, 'x'), "MC12").size(), 500u);
  EXPECT_EQ(NCMBManager::Appended(std::string(498, 'x'), "M"), std::string(498, 'x') + ",M")
      << "exactly 500 is kept whole";
  // Text the app never writes, but a cut must not leave half a character behind.
  const std::string kana = "あ";  // 3 bytes
  std::string kanaText;
  // 600 kana, the comma and M are 602 characters, so the first 102 kana go. Counting bytes instead
  // would keep only about 166 kana.
  for (int i = 0; i < 600; ++i)
    kanaText += kana;
  const std::string cut = NCMBManager::Appended(kanaText, "M");
  EXPECT_EQ(cut.substr(0, 3), kana);
  EXPECT_EQ(cut.size(), 498u * 3 + 2);  // 498 kana, the comma, the event
}

TEST_F(PlayLogTest, AFailedQueryDropsThatPartAndTheNextOneStillRuns) {
  const std::string me = KnownUser("0a1b2c3d");
  store->Put("StageClear", {{"UserId", "0a1b2c3d"}, {"Stage", "MC0"}, {"Shop", ""}}, me);
  store->queryError = "offline";
  NCMBManager::SendLog("MC1", true, true);
  Settle();
  // The store counts refused saves as well, so 0 means that no save was even tried.
  EXPECT_EQ(store->saves, 0);

  store->queryError.reset();
  NCMBManager::SendLog("MC2", true, true);
  Settle();
  // MC1 is missing because a failed part is not sent again later.
  EXPECT_EQ(Records()[0].Get("Stage"), "MC0,MC2");
}

TEST_F(PlayLogTest, WithNoBackendEveryPartIsDroppedAndNothingIsStored) {
  NCMBManager::SetClient(nullptr);
  NCMBManager::SendLog("MC0", true, true);
  // Checked before any frame runs: the part is dropped inside SendLog, not queued for a later
  // client.
  EXPECT_EQ(NCMBManager::Pending(), 0u);
  world->Frame(1.0f / 30, 0);
  EXPECT_EQ(store->queries + store->saves, 0);
  EXPECT_FALSE(world->GetSettings().HasKey("NCMBUserKey"));
  EXPECT_FALSE(world->GetSettings().HasKey(NCMBManager::anonymousIdKey));
}

TEST_F(PlayLogTest, AnEndedSessionIsRenewedWithTheStoredAnonymousIdAndThePartStillLands) {
  const std::string me = KnownUser("0a1b2c3d", "anon-kept");
  const std::string oldToken = Stored(NCMBManager::sessionTokenKey);
  store->Put("StageClear", {{"UserId", "0a1b2c3d"}, {"Stage", "MC0"}, {"Shop", ""}}, me);
  // Only the tokens go; the store still knows its users. Signing in with the same anonymous id
  // therefore leads back to the same owner, and the old record stays reachable.
  store->EndSessions();
  NCMBManager::SendLog("MC1", true, true);
  Settle();
  EXPECT_EQ(store->signIns, 1);
  EXPECT_EQ(Stored(NCMBManager::anonymousIdKey), "anon-kept");
  EXPECT_NE(Stored(NCMBManager::sessionTokenKey), oldToken);
  EXPECT_EQ(Stored(NCMBManager::backendUserKey), me) << "the same backend user";
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].Get("Stage"), "MC0,MC1");

  // A renewal that fails drops that part only.
  store->EndSessions();
  // MC2 meets the ended session and its renewal fails as well. MC3 starts from the same ended
  // token, renews it and appends, which shows that the failure did not cost the stored identity.
  store->signInError = "offline";
  NCMBManager::SendLog("MC2", true, true);
  Settle();
  store->signInError.reset();
  NCMBManager::SendLog("MC3", true, true);
  Settle();
  EXPECT_EQ(Records()[0].Get("Stage"), "MC0,MC1,MC3");
}

TEST_F(PlayLogTest, AnInstallationWithoutAnIdentityStartsANewRecordAndLeavesItsOldOneAlone) {
  struct Case {
    const char* name;
    std::string storedId;
    bool keepsId;
  } cases[] = {
      {"made before records had owners", "0a1b2c3d", true},
      {"a damaged stored user id", R"(x","UserId":{"$ne":""})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store = std::make_shared<InMemoryDataStore>(world->MainThread());
    NCMBManager::SetClient(store);
    // Removing this key alone is enough: the second case still has the session token and backend
    // user stored by the first, and must sign in anew all the same.
    world->GetSettings().DeleteKey(NCMBManager::anonymousIdKey);
    SetUserId(c.storedId);
    // The old record, which anyone could read and write.
    store->Put("StageClear", {{"UserId", c.storedId}, {"Stage", "MC0,MC1"}, {"Shop", ""}});
    NCMBManager::SendLog("MC2", true, true);
    Settle();
    // The ownerless record would match a query by user id, so the manager must not go looking for
    // it here.
    EXPECT_EQ(store->queries, 0);
    EXPECT_EQ(store->signIns, 1);
    const std::string id = Stored(NCMBManager::prefsKey);
    EXPECT_TRUE(NCMBManager::IsUserId(id)) << id;
    // A well-formed id is carried into the new record; the damaged one gives way to a new id that
    // passes IsUserId.
    EXPECT_EQ(id == c.storedId, c.keepsId);
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(Records()[0].Get("Stage"), "MC0,MC1");
    EXPECT_EQ(Records()[1].Get("UserId"), id);
    EXPECT_EQ(Records()[1].Get("Stage"), "MC2");
    EXPECT_EQ(Records()[1].owner, Stored(NCMBManager::backendUserKey));
    // Later parts go to the new record.
    NCMBManager::SendLog("MC3", true, true);
    Settle();
    // When the id was kept, a query by it matches both records, the ownerless one first. The
    // append must still reach the owned one, since the store refuses a save over the other.
    EXPECT_EQ(Records()[1].Get("Stage"), "MC2,MC3");
  }
}

// Sends made before the earlier ones have answered: each must see the previous part's save.
TEST_F(PlayLogTest, OverlappingSendsMakeOneRecordAndKeepEveryAppendInCallOrder) {
  // No frame runs between the four calls, so no completion arrives until Settle. Started side by
  // side, the parts could each create a record, or append to the same old Stage and overwrite one
  // another.
  NCMBManager::SendLog("MC0", true, true);
  NCMBManager::SendLog("MC1", true, true);
  NCMBManager::SendLog("T10S0H0,", false, false);
  NCMBManager::SendLog("MG2", true, true);
  Settle();
  ASSERT_EQ(Records().size(), 1u);
  // The snapshot sent between MC1 and MG2 changes Shop only and leaves no gap in the events.
  EXPECT_EQ(Records()[0].Get("Stage"), "MC0,MC1,MG2");
  EXPECT_EQ(Records()[0].Get("Shop"), "T10S0H0,");
}

TEST_F(PlayLogTest, WhenOneIdHasSeveralRecordsTheOldestOneIsUpdated) {
  // Both records belong to this user, so ownership cannot decide between them and only their age
  // does.
  const std::string me = KnownUser("0a1b2c3d");
  store->Put("StageClear", {{"UserId", "0a1b2c3d"}, {"Stage", "MC0"}, {"Shop", ""}}, me);
  store->Put("StageClear", {{"UserId", "0a1b2c3d"}, {"Stage", "MC5"}, {"Shop", ""}}, me);
  NCMBManager::SendLog("MC1", true, true);
  Settle();
  EXPECT_EQ(Records()[0].Get("Stage"), "MC0,MC1");
  EXPECT_EQ(Records()[1].Get("Stage"), "MC5");
}

TEST_F(PlayLogTest, CompletionsForAReplacedClientAreIgnored) {
  const std::string me = KnownUser("0a1b2c3d");
  store->Put("StageClear", {{"UserId", "0a1b2c3d"}, {"Stage", "MC0"}, {"Shop", ""}}, me);
  NCMBManager::SendLog("MC1", true, true);
  auto other = std::make_shared<InMemoryDataStore>(world->MainThread());
  // MC1's query has been made, but its answer still waits in the queue that both stores share.
  // Settle delivers it after the swap.
  NCMBManager::SetClient(other);
  // The stored token is unknown to the new store, so this part first renews the session there,
  // then finds no record and creates one. That is why Stage holds MC2 alone.
  NCMBManager::SendLog("MC2", true, true);
  Settle();
  // The old client's query answered, but its part was forgotten with it.
  EXPECT_EQ(store->saves, 0);
  ASSERT_EQ(other->Objects("StageClear").size(), 1u);
  EXPECT_EQ(other->Objects("StageClear")[0].Get("Stage"), "MC2");
}

}  // namespace
}  // namespace pairpath::services
