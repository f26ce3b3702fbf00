// The REST client against a loopback server that misbehaves on purpose: answers that cannot be
// used, redirects, oversized bodies; where the keys go; call order; stopping.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <nlohmann/json.hpp>

#include "backend_fixture.h"

namespace pairpath::backend_test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Distinctive texts, so that a search of the request addresses would find them if they leaked
// there.
constexpr const char* kAppId = "app-id-123";
constexpr const char* kClientKey = "client-key-456";

// The canned server's list of requests it has seen (DELETE clears it).
json CannedRequests(const char* method = "GET") {
  // Asks over an exchange of its own and blocks until the answer is in, so no frames and no client
  // under test are needed. The tests compare exact counts, so they rely on the list leaving out
  // these control requests. The answer to DELETE is parsed too and must be JSON as well.
  services::HttpExchange exchange(std::chrono::seconds(2), std::chrono::seconds(5), 1 << 20);
  services::HttpRequest request{
      method, Env("PAIRPATH_TEST_CANNED_URL") + "/_requests", {}, "", true};
  services::HttpResponse response = exchange.Perform(request, {});
  EXPECT_EQ(response.error, "");
  return json::parse(response.body);
}

// What a callback delivered. `done` is separate because an absent error means success only once
// the callback has run. For a sign-in, objectId holds the user's id.
struct Outcome {
  bool done = false;
  std::optional<std::string> error;
  std::vector<services::DataStoreObject> found;
  std::string objectId;
};

std::string Unescape(std::string_view text) {
  int length = 0;
  // libcurl allocates the result and reports its length, which is used so that a decoded zero byte
  // would not cut the text short. The buffer has to be returned with curl_free.
  char* raw = curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length);
  std::string value(raw, static_cast<size_t>(length));
  curl_free(raw);
  return value;
}

std::optional<std::string> Reason(const std::optional<services::DataStoreError>& error) {
  return error ? std::optional(error->reason) : std::nullopt;
}

// The callback writes through a reference, so the outcome must outlive the request or the client
// that would deliver it.
void Find(services::DataStoreClient& client, Outcome& outcome) {
  client.FindEqualInBackground("StageClear", "UserId", "u", "r:session",
                               [&outcome](std::optional<services::DataStoreError> error,
                                          std::vector<services::DataStoreObject> found) {
                                 outcome = {true, Reason(error), std::move(found), ""};
                               });
}

void Save(services::DataStoreClient& client, services::DataStoreObject object, Outcome& outcome) {
  client.SaveInBackground(
      std::move(object), "r:session",
      [&outcome](std::optional<services::DataStoreError> error, services::DataStoreObject saved) {
        // The whole outcome is replaced at once, so `done` never turns true with values from an
        // earlier answer beside it.
        outcome = {true, Reason(error), {}, saved.objectId};
      });
}

TEST(ParseRestTransport, AnswersThatCannotBeUsedEndInAnError) {
  // The path picks the canned server's behaviour and `create` picks Save or Find, since the same
  // answer can fail differently: "notarray" lacks a result list for a find but an objectId for a
  // create.
  struct Case {
    const char* path;
    bool create;
    const char* error;  // nullptr: usable
  };
  const Case cases[] = {
      {"ok", false, nullptr},
      {"ok", true, nullptr},
      {"nonstring", false, nullptr},
      {"redirect", false, "HTTP 302"},
      {"big", false, "larger than allowed"},
      {"status500", false, "HTTP 500"},
      {"garbage", false, "not a JSON object"},
      {"notarray", false, "no list of results"},
      {"notarray", true, "no valid objectId"},
      {"deep", false, "not an object"},
      {"badid", false, "valid objectId"},
      {"badid", true, "valid objectId"},
  };
  Installation installation;
  // Cleared once before the loop, because the count at the end covers all the cases together.
  CannedRequests("DELETE");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.create ? " create" : " find"));
    auto client = ClientFor(Env("PAIRPATH_TEST_CANNED_URL") + "/" + c.path, kAppId, kClientKey,
                            installation.Queue());
    Outcome outcome;
    // The empty objectId is what makes this save a create.
    if (c.create)
      Save(*client, {"StageClear", "", {{"UserId", "u"}, {"Stage", "SG0"}}, ""}, outcome);
    else
      Find(*client, outcome);
    // Fatal on a timeout, as the checks below would otherwise read an outcome that was never
    // filled in.
    ASSERT_TRUE(installation.RunFramesUntil([&] { return outcome.done; }, std::chrono::seconds(5)));
    if (c.error) {
      ASSERT_TRUE(outcome.error);
      EXPECT_THAT(*outcome.error, HasSubstr(c.error));
      // A failed find must not hand over part of the results along with its error.
      EXPECT_TRUE(outcome.found.empty());
      continue;
    }
    ASSERT_FALSE(outcome.error) << *outcome.error;
    if (c.create) {
      EXPECT_EQ(outcome.objectId, "Ok123");
    } else {
      ASSERT_EQ(outcome.found.size(), 1u);
      EXPECT_EQ(outcome.found[0].Get("UserId"), "u");
      // In the "nonstring" case the record is still accepted, but Stage reads as empty. Wrapping
      // "ok" in a string makes this a comparison of text and not of pointers.
      EXPECT_EQ(outcome.found[0].Get("Stage"), c.path == std::string("ok") ? "MC0" : "");
    }
  }
  // The redirect was not followed: only the two "ok" cases asked for /ok/.
  int okRequests = 0;
  // rfind with position 0 tests for a prefix, and the resulting bool adds 0 or 1. The find and the
  // create on "ok" give 2.
  for (const json& request : CannedRequests())
    okRequests += request["url"].get<std::string>().rfind("/ok/", 0) == 0;
  EXPECT_EQ(okRequests, 2);
}

TEST(ParseRestTransport, AServerWhoseCertificateCannotBeVerifiedIsNotSpokenTo) {
  Installation installation;
  CannedRequests("DELETE");
  auto client = ClientFor(Env("PAIRPATH_TEST_CANNED_TLS_URL") + "/ok", kAppId, kClientKey,
                          installation.Queue());
  // The settings themselves are accepted, so the error below has to come from the connection
  // attempt.
  ASSERT_FALSE(client->ConfigError());
  Outcome outcome;
  Find(*client, outcome);
  ASSERT_TRUE(installation.RunFramesUntil([&] { return outcome.done; }, std::chrono::seconds(5)));
  ASSERT_TRUE(outcome.error);
  EXPECT_THAT(*outcome.error, HasSubstr("certificate"));
  // The keys travel in request headers, so an empty list shows that no request carrying them was
  // taken in.
  EXPECT_TRUE(CannedRequests().empty());
}

TEST(ParseRestTransport, KeysGoOnlyInHeadersAndRequestsKeepCallOrder) {
  Installation installation;
  CannedRequests("DELETE");
  auto client =
      ClientFor(Env("PAIRPATH_TEST_CANNED_URL") + "/ok", kAppId, kClientKey, installation.Queue());
  std::vector<std::string> completed;
  services::DataStoreSession session;
  // All four calls are made back to back without waiting for answers, so the order checked below
  // comes from the client and not from the test.
  client->SignInAnonymouslyInBackground("anon-1", [&](auto error, services::DataStoreSession s) {
    EXPECT_FALSE(error);
    session = s;
    completed.push_back("sign-in");
  });
  // "U1" is the owner; it comes back below as the one entry of the ACL, with read and write
  // rights. The update further down leaves it empty.
  client->SaveInBackground({"StageClear", "", {{"UserId", "u"}, {"Stage", "SG0"}}, "U1"},
                           "r:token1", [&](auto, auto) { completed.push_back("create"); });
  // The value contains a piece of query syntax that would add a second, descending order if it
  // were sent unescaped.
  client->FindEqualInBackground("StageClear", "UserId", "u&order=-createdAt", "r:token1",
                                [&](auto, auto) { completed.push_back("find"); });
  // With an objectId the save becomes a PUT to that object's own address.
  client->SaveInBackground({"StageClear", "Ok123", {{"UserId", "u"}, {"Stage", "SG0,MC1"}}, ""},
                           "r:token1", [&](auto, auto) { completed.push_back("update"); });
  ASSERT_TRUE(
      installation.RunFramesUntil([&] { return completed.size() == 4; }, std::chrono::seconds(10)));
  EXPECT_EQ(completed, (std::vector<std::string>{"sign-in", "create", "find", "update"}));
  EXPECT_EQ(session.userObjectId, "U1");
  EXPECT_EQ(session.token, "r:token1");

  json requests = CannedRequests();
  ASSERT_EQ(requests.size(), 4u);
  const char* methods[] = {"POST", "POST", "GET", "PUT"};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const json& request = requests[i];
    EXPECT_EQ(request["method"], methods[i]);
    EXPECT_EQ(request["headers"]["x-parse-application-id"], kAppId);
    EXPECT_EQ(request["headers"]["x-parse-client-key"], kClientKey);
    // The sign-in is what yields a token, so it goes out without one; the later calls send the
    // token they were given.
    if (i == 0)
      EXPECT_FALSE(request["headers"].contains("x-parse-session-token"));
    else
      EXPECT_EQ(request["headers"]["x-parse-session-token"], "r:token1");
    // Only the sign-in and the create are made safe to retry by an id of their own.
    EXPECT_EQ(request["headers"].contains("x-parse-request-id"), i < 2);
    const std::string url = request["url"];
    EXPECT_THAT(url, ::testing::Not(HasSubstr(kAppId)));
    EXPECT_THAT(url, ::testing::Not(HasSubstr(kClientKey)));
    EXPECT_THAT(url, ::testing::Not(HasSubstr("token1")));
  }
  EXPECT_EQ(requests[0]["url"], "/ok/users");
  // Bodies are compared as parsed JSON, so member order and spacing do not matter.
  EXPECT_EQ(json::parse(requests[0]["body"].get<std::string>()),
            json::parse(R"({"authData":{"anonymous":{"id":"anon-1"}}})"));
  EXPECT_EQ(requests[1]["url"], "/ok/classes/StageClear");
  EXPECT_EQ(json::parse(requests[1]["body"].get<std::string>()),
            json::parse(R"({"UserId":"u","Stage":"SG0","ACL":{"U1":{"read":true,"write":true}}})"));
  EXPECT_EQ(requests[3]["url"], "/ok/classes/StageClear/Ok123");
  EXPECT_EQ(json::parse(requests[3]["body"].get<std::string>())["Stage"], "SG0,MC1");

  // The query has exactly its two parameters, whatever the value held.
  const std::string query = requests[2]["url"];
  // One ampersand separates two parameters. An unescaped value would bring a second one, and the
  // ending confirms that the ascending order is the one in force.
  EXPECT_EQ(std::count(query.begin(), query.end(), '&'), 1);
  EXPECT_THAT(query, ::testing::EndsWith("&order=createdAt"));
}

// What a balancer's retry can leave: the server has seen the request id of a try that never
// answered, so the retry is refused as a duplicate although that try may not have landed.
TEST(ParseRestTransport, ACreateOrSignInRefusedAsADuplicateEndsWithOneObjectOrUser) {
  struct Case {
    const char* path;
    bool signIn;
    std::vector<std::string> requests;  // method and path, in order
    const char* objectId;
  };
  // In "dupfound" the lookup finds the object the refused create had stored, so its id is used and
  // nothing more is posted. In "duplost" the lookup comes back empty and the create is posted
  // again. A sign-in has no lookup: it is simply repeated, which gives the same user for the same
  // anonymous id.
  const Case cases[] = {
      {"dupfound", false, {"POST /dupfound/classes/StageClear", "GET lookup"}, "Landed1"},
      {"duplost",
       false,
       {"POST /duplost/classes/StageClear", "GET lookup", "POST /duplost/classes/StageClear"},
       "Ok123"},
      {"duplost", true, {"POST /duplost/users", "POST /duplost/users"}, "U1"},
  };
  Installation installation;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.signIn ? " sign-in" : " create"));
    // Cleared for each case, since the requests are matched by position from the first one.
    CannedRequests("DELETE");
    auto client = ClientFor(Env("PAIRPATH_TEST_CANNED_URL") + "/" + c.path, kAppId, kClientKey,
                            installation.Queue());
    Outcome outcome;
    if (c.signIn) {
      client->SignInAnonymouslyInBackground("anon-1", [&](auto error, auto session) {
        outcome = {true, Reason(error), {}, session.userObjectId};
      });
    } else {
      Save(*client, {"StageClear", "", {{"UserId", "u"}, {"Stage", "SG0"}}, "U1"}, outcome);
    }
    ASSERT_TRUE(installation.RunFramesUntil([&] { return outcome.done; }, std::chrono::seconds(5)));
    ASSERT_FALSE(outcome.error) << *outcome.error;
    EXPECT_EQ(outcome.objectId, c.objectId);

    json requests = CannedRequests();
    ASSERT_EQ(requests.size(), c.requests.size());
    std::vector<std::string> ids;
    for (size_t i = 0; i < requests.size(); ++i) {
      const json& request = requests[i];
      const std::string url = request["url"];
      // Lookups are matched by their decoded condition instead of their raw address, and they add
      // no request id to the list.
      if (request["method"] == "GET") {
        EXPECT_EQ(c.requests[i], "GET lookup");
        // The 6 skips "where=". The text is cut at the next ampersand before decoding, because an
        // ampersand inside the value is still escaped at that point. Both fields must be in the
        // condition, so a record of the same user for another stage does not pass for this one.
        const std::string where = url.substr(url.find("where=") + 6);
        EXPECT_EQ(json::parse(Unescape(where.substr(0, where.find('&')))),
                  json({{"UserId", "u"}, {"Stage", "SG0"}}));
        continue;
      }
      EXPECT_EQ(request["method"].get<std::string>() + " " + url, c.requests[i]);
      // A missing header becomes an empty string, which then fails the length check instead of
      // throwing.
      ids.push_back(request["headers"].value("x-parse-request-id", ""));
      EXPECT_EQ(ids.back().size(), 32u);
    }
    // A new try is a new request, which the server's check lets through.
    if (ids.size() == 2) {
      EXPECT_NE(ids[0], ids[1]);
    }
  }
}

TEST(ParseRestTransport, StoppingTheClientEndsTheRequestUnderWay) {
  Installation installation;
  // The limit of ten seconds is far above the half second allowed for stopping, so a quick stop
  // cannot be the request timing out by itself.
  auto client = ClientFor(Env("PAIRPATH_TEST_CANNED_URL") + "/slow", kAppId, kClientKey,
                          installation.Queue(), std::chrono::milliseconds(10000));
  Outcome first;
  Outcome queued;
  Find(*client, first);
  Find(*client, queued);
  // Gives the first find time to get under way, while the second waits behind it.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto start = std::chrono::steady_clock::now();
  // The test holds the client through this pointer, so the reset runs its destructor, and the time
  // measured is how long that blocks.
  client.reset();
  const std::chrono::duration<double> stopping = std::chrono::steady_clock::now() - start;
  EXPECT_LT(stopping.count(), 0.5);
  // Runs whatever was still waiting for the main thread. Neither callback may fire after the
  // client is gone, whether its request was under way or still queued.
  installation.Queue()->Drain();
  EXPECT_FALSE(first.done);
  EXPECT_FALSE(queued.done);
}

TEST(ParseRestTransport, SettingsThatCannotBeUsedFailEveryRequestWithoutTraffic) {
  struct Case {
    const char* endpoint;
    const char* appId;
    const char* clientKey;
    const char* error;
  };
  // Each row breaks one rule and keeps the rest valid: plain http to a host that is not loopback,
  // a scheme other than http or https, an empty application id, and a key whose line break would
  // start a header of its own.
  const Case cases[] = {
      {"http://example.org/parse", kAppId, kClientKey, "loopback"},
      {"ftp://127.0.0.1/parse", kAppId, kClientKey, "http or https"},
      {"http://127.0.0.1:1/parse", "", kClientKey, "application id"},
      {"http://127.0.0.1:1/parse", kAppId, "key\r\nX-Other: 1", "header"},
  };
  Installation installation;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endpoint);
    auto client = ClientFor(c.endpoint, c.appId, c.clientKey, installation.Queue());
    // The settings are judged when the client is made, before any request.
    ASSERT_TRUE(client->ConfigError());
    EXPECT_THAT(*client->ConfigError(), HasSubstr(c.error));
    Outcome outcome;
    // The find is still accepted, and the refusal arrives through its callback like any other
    // error, so callers need no separate path for bad settings.
    Find(*client, outcome);
    ASSERT_TRUE(installation.RunFramesUntil([&] { return outcome.done; }, std::chrono::seconds(2)));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(*outcome.error, *client->ConfigError());
  }
}

}  // namespace
}  // namespace pairpath::backend_test
