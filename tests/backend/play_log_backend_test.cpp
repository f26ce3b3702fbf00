// The play log on a real Parse Server (PostgreSQL behind it) through the game's own client.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "backend_fixture.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "services/ncmb_manager.h"

namespace pairpath::backend_test {
namespace {

using services::NCMBManager;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

// The arguments of one SendLog call. `stage` chooses between the Stage and the Shop field, `add`
// between appending and replacing; the defaults describe a stage event.
struct Part {
  std::string log;
  bool stage = true;
  bool add = true;
};

// One row of the table: the parts to send, then the Stage and Shop the record must hold afterwards
// and the calls that must have led there, in order.
struct RecordCase {
  const char* name;
  std::vector<Part> parts;
  bool sentTogether;  // all parts in one frame, before the first has answered
  std::string stage;
  std::string shop;
  std::vector<std::string> calls;
};

// Joins `times` copies end to end: {"find", "update"} taken 9 times gives 18 entries, and 0 times
// gives an empty list.
std::vector<std::string> Repeat(std::vector<std::string> once, int times) {
  std::vector<std::string> all;
  for (int i = 0; i < times; ++i)
    all.insert(all.end(), once.begin(), once.end());
  return all;
}

std::vector<RecordCase> RecordCases() {
  // More events than the field holds: the first part is cut to its last 500 characters, which
  // may begin inside an event, and so is every append after it.
  std::string long520;
  for (int i = 0; long520.size() < 520; ++i)
    long520 += (i ? ",BH" : "BH") + std::to_string(i);
  const std::string cut = long520.substr(long520.size() - 500);
  std::vector<Part> ten;
  std::string tenStage;
  for (int i = 0; i < 10; ++i) {
    ten.push_back({"MC" + std::to_string(i)});
    tenStage += (i ? "," : "") + ten.back().log;
  }
  std::vector<std::string> tenCalls = {"sign-in", "create"};
  for (const std::string& call : Repeat({"find", "update"}, 9))
    tenCalls.push_back(call);
  return {
      {"the first part creates the record without a query",
       {{"SG0"}},
       false,
       "SG0",
       "",
       {"sign-in", "create"}},
      {"a second stage event follows a comma",
       {{"MC0"}, {"MC1"}},
       false,
       "MC0,MC1",
       "",
       {"sign-in", "create", "find", "update"}},
      {"a first part and an append past 500 characters keep the last 500",
       {{long520}, {"MC1"}},
       false,
       (cut + ",MC1").substr(4),
       "",
       {"sign-in", "create", "find", "update"}},
      {"a shop snapshot replaces Shop and leaves Stage",
       {{"MC0"}, {"T30S2H0,2,", false, false}, {"T20S1H0,1,", false, false}},
       false,
       "MC0",
       "T20S1H0,1,",
       {"sign-in", "create", "find", "update", "find", "update"}},
      {"a shop snapshot of a new user creates the record with an empty Stage",
       {{"T0S0H0,", false, false}},
       false,
       "",
       "T0S0H0,",
       {"sign-in", "create"}},
      {"ten sends in a row end in one record holding all ten in order", ten, true, tenStage, "",
       tenCalls},
  };
}

TEST(PlayLogOnParseServer, EachRecordPartLandsOnTheOneRecordOfTheInstallation) {
  for (const RecordCase& c : RecordCases()) {
    SCOPED_TRACE(c.name);
    // Each row gets a new installation and with it a user id of its own. The records of earlier
    // rows stay on the server, and only the id keeps them apart.
    Installation installation;
    std::shared_ptr<services::DataStoreClient> game = GameClient();
    ASSERT_TRUE(game);
    RecordingClient& recording = installation.UsePlayLog(game);
    for (const Part& part : c.parts) {
      NCMBManager::SendLog(part.log, part.stage, part.add);
      // Waiting here lets each part finish before the next is sent. Without the wait all ten are
      // handed over before a frame runs, and they must still be worked off one after another, or
      // two would read the same old text and one would be lost.
      if (!c.sentTogether) {
        ASSERT_TRUE(installation.RunUntilPlayLogIdle());
      }
    }
    ASSERT_TRUE(installation.RunUntilPlayLogIdle());
    // The message is built only when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(recording.errors.empty()) << recording.errors.front();
    EXPECT_EQ(recording.calls, c.calls);

    const std::string userId = installation.UserId();
    EXPECT_THAT(userId, MatchesRegex("[0-9a-f]{8}"));
    // Read through the bare client and not the recording one, so these queries are not noted among
    // the play log's calls.
    auto records = installation.Records(*game, userId);
    // A second record would mean that a later part created one instead of updating the first.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Get("UserId"), userId);
    EXPECT_EQ(records[0].Get("Stage"), c.stage);
    EXPECT_EQ(records[0].Get("Shop"), c.shop);
  }
}

// Another installation's record and session, which the tests below must leave as they are.
struct Other {
  std::string userId;
  std::string session;
};

Other OtherInstallationSends(const char* part) {
  Installation other;
  other.UsePlayLog(GameClient());
  NCMBManager::SendLog(part, true, true);
  EXPECT_TRUE(other.RunUntilPlayLogIdle());
  return {other.UserId(), other.Session()};
}

TEST(PlayLogOnParseServer, ADamagedStoredUserIdIsReplacedAndFindsNobodyElse) {
  const Other other = OtherInstallationSends("MC0");
  const std::string damaged = R"(x","UserId":{"$ne":""},"a":"&where={}#)";
  Installation installation;
  installation.World().GetSettings().SetString(NCMBManager::prefsKey, damaged);
  std::shared_ptr<services::DataStoreClient> game = GameClient();
  RecordingClient& recording = installation.UsePlayLog(game);
  NCMBManager::SendLog("BC3", true, true);
  ASSERT_TRUE(installation.RunUntilPlayLogIdle());
  EXPECT_EQ(recording.calls, (std::vector<std::string>{"sign-in", "create"}));
  EXPECT_TRUE(recording.errors.empty()) << recording.errors.front();
  EXPECT_THAT(installation.UserId(), MatchesRegex("[0-9a-f]{8}"));

  auto mine = installation.Records(*game, installation.UserId());
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].Get("Stage"), "BC3");
  auto others = installation.Records(*game, other.userId, other.session);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].Get("Stage"), "MC0");
}

TEST(PlayLogOnParseServer, TwoInstallationsWithOneUserIdKeepTwoRecords) {
  const Other other = OtherInstallationSends("MC0");
  Installation installation;
  std::shared_ptr<services::DataStoreClient> game = GameClient();
  installation.UsePlayLog(game);
  NCMBManager::SendLog("SG0", true, true);
  ASSERT_TRUE(installation.RunUntilPlayLogIdle());
  // The same 32-bit id drawn by both.
  installation.World().GetSettings().SetString(NCMBManager::prefsKey, other.userId);
  RecordingClient& recording = installation.UsePlayLog(game);
  NCMBManager::SendLog("MC5", true, true);
  ASSERT_TRUE(installation.RunUntilPlayLogIdle());
  EXPECT_EQ(recording.calls, (std::vector<std::string>{"find", "create"}));

  auto mine = installation.Records(*game, other.userId);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].Get("Stage"), "MC5");
  EXPECT_EQ(mine[0].owner,
            installation.World().GetSettings().GetString(NCMBManager::backendUserKey));
  auto others = installation.Records(*game, other.userId, other.session);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].Get("Stage"), "MC0");
}

TEST(PlayLogOnParseServer, ARevokedSessionIsRenewedAndThePartLands) {
  engine::Log::ClearRecent();
  Installation installation;
  std::shared_ptr<services::DataStoreClient> game = GameClient();
  installation.UsePlayLog(game);
  NCMBManager::SendLog("MC0", true, true);
  ASSERT_TRUE(installation.RunUntilPlayLogIdle());
  const std::string oldSession = installation.Session();

  // Signing out ends the session on the backend, as its expiry would.
  services::HttpExchange exchange(std::chrono::seconds(2), std::chrono::seconds(5), 64 * 1024);
  services::HttpRequest logout{"POST",
                               Env("PAIRPATH_BACKEND_ENDPOINT") + "/logout",
                               {"X-Parse-Application-Id: " + Env("PAIRPATH_BACKEND_APP_ID"),
                                "X-Parse-Client-Key: " + Env("PAIRPATH_BACKEND_CLIENT_KEY"),
                                "X-Parse-Session-Token: " + oldSession},
                               "{}",
                               true};
  ASSERT_EQ(exchange.Perform(logout, {}).status, 200);

  RecordingClient& recording = installation.UsePlayLog(game);
  NCMBManager::SendLog("MC1", true, true);
  ASSERT_TRUE(installation.RunUntilPlayLogIdle());
  EXPECT_EQ(recording.calls, (std::vector<std::string>{"find", "sign-in", "find", "update"}));
  EXPECT_NE(installation.Session(), oldSession);
  auto records = installation.Records(*game, installation.UserId());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Get("Stage"), "MC0,MC1");
  // Neither session reached a log line or an error.
  std::vector<std::string> seen = engine::Log::Recent();
  seen.insert(seen.end(), recording.errors.begin(), recording.errors.end());
  for (const std::string& token : {oldSession, installation.Session()})
    EXPECT_THAT(seen, Not(::testing::Contains(HasSubstr(token.substr(2)))));
}

TEST(PlayLogOnParseServer, ClientsMayNeitherDeleteNorReadRecordsById) {
  Installation installation;
  std::shared_ptr<services::DataStoreClient> game = GameClient();
  installation.UsePlayLog(game);
  NCMBManager::SendLog("MC0", true, true);
  ASSERT_TRUE(installation.RunUntilPlayLogIdle());
  auto records = installation.Records(*game, installation.UserId());
  ASSERT_EQ(records.size(), 1u);

  // The data store interface offers only saving and finding by a field, so the two requests by id
  // are put together by hand.
  services::HttpExchange exchange(std::chrono::seconds(2), std::chrono::seconds(5), 64 * 1024);
  services::HttpRequest request;
  request.loopback = true;
  request.headers = {"X-Parse-Application-Id: " + Env("PAIRPATH_BACKEND_APP_ID"),
                     "X-Parse-Client-Key: " + Env("PAIRPATH_BACKEND_CLIENT_KEY")};
  // Uses the id of a record that exists, so the refusal can't be a mere "not found".
  request.url = Env("PAIRPATH_BACKEND_ENDPOINT") + "/classes/StageClear/" + records[0].objectId;
  for (const char* method : {"DELETE", "GET"}) {
    SCOPED_TRACE(method);
    request.method = method;
    services::HttpResponse response = exchange.Perform(request, {});
    // An answer with an error status is still an answer: `error` stays empty, and the refusal has
    // to be read from the status and the body.
    EXPECT_EQ(response.error, "");
    EXPECT_GE(response.status, 400);
    EXPECT_THAT(response.body, HasSubstr("Permission denied"));
  }
  // Finding by user id still works, and the one record shows that the DELETE had no effect.
  EXPECT_EQ(installation.Records(*game, installation.UserId()).size(), 1u);
}

TEST(PlayLogFailures, ABackendThatIsDownDropsThePartsQuietly) {
  Installation installation;
  auto down = ClientFor(Env("PAIRPATH_TEST_DOWN_URL"), Env("PAIRPATH_BACKEND_APP_ID"),
                        Env("PAIRPATH_BACKEND_CLIENT_KEY"), installation.Queue());
  RecordingClient& recording = installation.UsePlayLog(down);
  ::testing::internal::CaptureStderr();
  NCMBManager::SendLog("SG0", true, true);
  NCMBManager::SendLog("MC1", true, true);
  FramePace pace;
  const bool idle = installation.RunUntilPlayLogIdle(std::chrono::seconds(10), &pace);
  const std::string shown = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(idle);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(recording.calls, (std::vector<std::string>{"sign-in", "sign-in"}));
  ASSERT_EQ(recording.errors.size(), 2u);
  for (const std::string& error : recording.errors)
    EXPECT_THAT(error, HasSubstr("could not be reached"));
  EXPECT_LT(pace.longestFrame.count(), 0.2);

  // The user id and anonymous id stay for the next try; there is no session.
  EXPECT_THAT(installation.UserId(), MatchesRegex("[0-9a-f]{8}"));
  EXPECT_NE(installation.World().GetSettings().GetString(NCMBManager::anonymousIdKey), "");
  EXPECT_EQ(installation.Session(), "");
}

TEST(PlayLogFailures, ASlowBackendIsCutOffByTheTimeoutWhileFramesKeepTheirPace) {
  Installation installation;
  // The server answers after 4 s; the client gives each request 1 s.
  auto slow = ClientFor(Env("PAIRPATH_TEST_CANNED_URL") + "/slow", "app", "key",
                        installation.Queue(), std::chrono::milliseconds(1000));
  RecordingClient& recording = installation.UsePlayLog(slow);
  NCMBManager::SendLog("SG0", true, true);
  NCMBManager::SendLog("MC1", true, true);
  FramePace pace;
  ASSERT_TRUE(installation.RunUntilPlayLogIdle(std::chrono::seconds(15), &pace));
  ASSERT_EQ(recording.errors.size(), 2u);
  for (const std::string& error : recording.errors)
    EXPECT_THAT(error, HasSubstr("did not answer in time"));
  EXPECT_GT(pace.elapsed.count(), 1.5);
  EXPECT_LT(pace.elapsed.count(), 3.5);
  // The game's clock ran through the whole time-out, and no frame was held up by a request.
  EXPECT_GE(pace.engineSeconds, 1.0);
  EXPECT_LT(pace.longestFrame.count(), 0.2);
}

TEST(PlayLogFailures, AWrongClientKeyIsRefusedAndNoKeyIsLogged) {
  const std::string rightKey = Env("PAIRPATH_BACKEND_CLIENT_KEY");
  const std::string wrongKey = "wrong" + rightKey.substr(0, 8) + "key";
  engine::Log::ClearRecent();
  Installation installation;
  ::testing::internal::CaptureStderr();
  // The environment overrides the build's key, as it would for the game.
  setenv("PAIRPATH_BACKEND_CLIENT_KEY", wrongKey.c_str(), 1);
  std::shared_ptr<services::DataStoreClient> refused = GameClient();
  setenv("PAIRPATH_BACKEND_CLIENT_KEY", rightKey.c_str(), 1);
  ASSERT_TRUE(refused);
  RecordingClient& recording = installation.UsePlayLog(refused);
  NCMBManager::SendLog("SG0", true, true);
  NCMBManager::SendLog("MC1", true, true);
  const bool idle = installation.RunUntilPlayLogIdle();
  const std::string shown = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(idle);

  ASSERT_EQ(recording.errors.size(), 2u);
  for (const std::string& error : recording.errors)
    EXPECT_THAT(error, HasSubstr("HTTP 403"));
  EXPECT_EQ(installation.Session(), "");

  std::vector<std::string> seen = engine::Log::Recent();
  EXPECT_THAT(seen, ::testing::Contains(HasSubstr("play log: ")));
  seen.insert(seen.end(), recording.errors.begin(), recording.errors.end());
  seen.push_back(shown);
  EXPECT_THAT(seen, Not(::testing::Contains(HasSubstr(rightKey))));
  EXPECT_THAT(seen, Not(::testing::Contains(HasSubstr(wrongKey))));
}

}  // namespace
}  // namespace pairpath::backend_test
