// The Parse Server REST rules that need no server: which addresses are allowed, how queries and
// saves are written, and how answers are read.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cctype>
#include <nlohmann/json.hpp>

#include "services/parse_rest_protocol.h"

namespace pairpath::services::parse_rest {
namespace {

using nlohmann::json;

Endpoint Loopback() {
  return std::get<Endpoint>(CheckEndpoint("http://127.0.0.1:1337/parse"));
}

std::string Unescape(std::string_view text) {
  int length = 0;
  char* raw = curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length);
  std::string value(raw, static_cast<size_t>(length));
  curl_free(raw);
  return value;
}

TEST(ParseRestEndpoint, AcceptsHttpsAnywhereAndPlainHttpOnlyToThisMachine) {
  struct Case {
    const char* url;
    const char* base;  // nullptr: refused
    bool loopback;
  };
  const Case cases[] = {
      {"http://127.0.0.1:1337/parse", "http://127.0.0.1:1337/parse", true},
      {"http://localhost:1337/parse/", "http://localhost:1337/parse", true},
      {"http://[::1]:1337/parse", "http://[::1]:1337/parse", true},
      {"http://127.8.9.10/parse", "http://127.8.9.10/parse", true},
      {"https://example.org/parse", "https://example.org/parse", false},
      {"HTTPS://example.org", "https://example.org", false},
      {"http://example.org/parse", nullptr, false},
      {"http://10.0.0.1/parse", nullptr, false},
      {"http://127.0.0.1.example.org/parse", nullptr, false},
      {"http://[::ffff:127.0.0.1]/parse", nullptr, false},
      {"http://localhost.example.org/", nullptr, false},
      {"ftp://127.0.0.1/parse", nullptr, false},
      {"file:///etc/passwd", nullptr, false},
      {"gopher://127.0.0.1/", nullptr, false},
      {"https://user:secret@example.org/parse", nullptr, false},
      {"https://example.org/parse?key=secret", nullptr, false},
      {"https://example.org/parse#secret", nullptr, false},
      {"127.0.0.1:1337/parse", nullptr, false},
      {"", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto result = CheckEndpoint(c.url);
    if (c.base == nullptr) {
      ASSERT_TRUE(std::holds_alternative<Failure>(result));
      // The reason never repeats the address, which may hold a secret.
      EXPECT_EQ(std::get<Failure>(result).reason.find("secret"), std::string::npos);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<Endpoint>(result)) << std::get<Failure>(result).reason;
    EXPECT_EQ(std::get<Endpoint>(result).base, c.base);
    EXPECT_EQ(std::get<Endpoint>(result).loopback, c.loopback);
  }
}

TEST(ParseRestNames, OnlyPlainIdsAndNamesReachAPath) {
  for (const char* good : {"Ok123", "a", "ZZ9"})
    EXPECT_TRUE(IsObjectId(good)) << good;
  for (const char* bad : {"", "a/b", "..", "a b", "abc%2F", "a?b", "\xc3\xa4", "x\n"})
    EXPECT_FALSE(IsObjectId(bad)) << bad;
  EXPECT_FALSE(IsObjectId(std::string(65, 'a')));

  EXPECT_TRUE(IsClassName("StageClear"));
  EXPECT_TRUE(IsFieldName("UserId"));
  for (const char* bad : {"", "_User", "Stage/../x", "1abc", "a-b", "$where", "a b"}) {
    EXPECT_FALSE(IsClassName(bad)) << bad;
    EXPECT_FALSE(IsFieldName(bad)) << bad;
  }
  for (const char* own : {"objectId", "createdAt", "updatedAt", "ACL"})
    EXPECT_FALSE(IsFieldName(own)) << own;

  EXPECT_TRUE(IsHeaderValue("abc-123_XYZ"));
  EXPECT_FALSE(IsHeaderValue("key\r\nX-Other: 1"));
  EXPECT_FALSE(IsHeaderValue(std::string("a\0b", 3)));
}

TEST(ParseRestQuery, ADamagedValueStaysOneTextValueOfOneField) {
  const std::string values[] = {
      "1a2b3c4d",
      R"(x","UserId":{"$ne":""})",
      "a&where={}&order=-createdAt",
      "#fragment",
      "%27%22",
      "a+b c",
      std::string("nul\0byte", 8),
      "\\\"",
      "\xe3\x83\xa6\xe3\x83\xbc\xe3\x82\xb6",  // ユーザ
  };
  const std::string prefix = "http://127.0.0.1:1337/parse/classes/StageClear?where=";
  const std::string suffix = "&order=createdAt";
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    std::string url = QueryUrl(Loopback(), "StageClear", "UserId", value);
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    ASSERT_GT(url.size(), prefix.size() + suffix.size());
    ASSERT_EQ(url.substr(url.size() - suffix.size()), suffix);
    std::string encoded = url.substr(prefix.size(), url.size() - prefix.size() - suffix.size());
    for (char c : encoded)
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) ||
                  std::string_view("-._~%").find(c) != std::string_view::npos)
          << "only percent escapes may stand for special characters: " << encoded;
    json where = json::parse(Unescape(encoded));
    EXPECT_EQ(where, json({{"UserId", value}}));
  }
}

TEST(ParseRestQuery, BytesThatAreNotUtf8AreReplacedNotThrown) {
  std::string url = QueryUrl(Loopback(), "StageClear", "UserId", "ab\xff\xfe");
  ASSERT_FALSE(url.empty());
  DataStoreObject object{"StageClear", "", {{"Stage", "MC0\xc3"}}, ""};
  json body = json::parse(SaveBody(object));
  EXPECT_EQ(body["Stage"], "MC0\xef\xbf\xbd");
}

TEST(ParseRestQuery, UnacceptableNamesGiveNoAddress) {
  EXPECT_EQ(QueryUrl(Loopback(), "Stage/../_User", "UserId", "a"), "");
  EXPECT_EQ(QueryUrl(Loopback(), "StageClear", "$or", "a"), "");
  EXPECT_EQ(QueryUrl(Loopback(), "StageClear", "objectId", "a"), "");
}

TEST(ParseRestSave, CreatesWithoutIdAndUpdatesOnlyAPlainId) {
  DataStoreObject object{"StageClear", "", {{"UserId", "1a2b3c4d"}, {"Stage", "SG0"}}, ""};
  EXPECT_EQ(SaveUrl(Loopback(), object), "http://127.0.0.1:1337/parse/classes/StageClear");
  EXPECT_EQ(json::parse(SaveBody(object)), json({{"UserId", "1a2b3c4d"}, {"Stage", "SG0"}}));

  object.objectId = "Ok123";
  EXPECT_EQ(SaveUrl(Loopback(), object), "http://127.0.0.1:1337/parse/classes/StageClear/Ok123");
  for (const char* bad : {"../../schemas/StageClear", "Ok123?x=1", "Ok 123"}) {
    object.objectId = bad;
    EXPECT_EQ(SaveUrl(Loopback(), object), "") << bad;
  }

  DataStoreObject ownField{"StageClear", "", {{"ACL", "{}"}}, ""};
  EXPECT_EQ(SaveUrl(Loopback(), ownField), "");
}

TEST(ParseRestAnswer, QueryAnswersAreReadOnlyWhenTheirShapeIsRight) {
  struct Case {
    std::string body;
    bool usable;
  };
  const Case cases[] = {
      {R"({"results":[]})", true},
      {R"({"results":[{"objectId":"A1","UserId":"u","Stage":"MC0"}]})", true},
      {R"({"results":{"objectId":"A1"}})", false},
      {R"({"results":"A1"})", false},
      {R"({"count":1})", false},
      {R"([{"objectId":"A1"}])", false},
      {R"({"results":["A1"]})", false},
      {R"({"results":[{"Stage":"MC0"}]})", false},
      {R"({"results":[{"objectId":"../x"}]})", false},
      {R"({"results":[{"objectId":12}]})", false},
      {R"({"results": [)", false},
      {"", false},
      {"{\"results\":" + std::string(30000, '[') + std::string(30000, ']') + "}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 80));
    auto answer = ReadQueryAnswer("StageClear", c.body);
    EXPECT_EQ(std::holds_alternative<std::vector<DataStoreObject>>(answer), c.usable);
  }
}

TEST(ParseRestAnswer, FieldsThatAreNotTextReadAsEmpty) {
  auto answer = ReadQueryAnswer(
      "StageClear",
      R"({"results":[{"objectId":"B2","createdAt":"2026-01-01","UserId":"u","Stage":5,)"
      R"("Shop":null,"Extra":{"a":"b"}},{"objectId":"C3","Stage":"MC0,MC1"}]})");
  ASSERT_TRUE(std::holds_alternative<std::vector<DataStoreObject>>(answer));
  const auto& found = std::get<std::vector<DataStoreObject>>(answer);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].className, "StageClear");
  EXPECT_EQ(found[0].objectId, "B2");
  EXPECT_EQ(found[0].Get("UserId"), "u");
  EXPECT_EQ(found[0].Get("Stage"), "");
  EXPECT_EQ(found[0].Get("Shop"), "");
  EXPECT_EQ(found[0].Get("Extra"), "");
  // The backend's own fields are not record fields, so a save never sends them back.
  EXPECT_EQ(found[0].fields.count("createdAt"), 0u);
  EXPECT_EQ(found[1].Get("Stage"), "MC0,MC1");
}

TEST(ParseRestAnswer, CreateAnswersMustCarryAPlainId) {
  EXPECT_EQ(std::get<std::string>(ReadCreateAnswer(R"({"objectId":"Xy9","createdAt":"t"})")),
            "Xy9");
  for (const char* bad : {R"({"objectId":"a/b"})", R"({"objectId":7})", R"({})", "not json"})
    EXPECT_TRUE(std::holds_alternative<Failure>(ReadCreateAnswer(bad))) << bad;
}

TEST(ParseRestAnswer, RefusalsNameTheStatusAndAShortCleanReason) {
  EXPECT_EQ(RefusalText(403, R"({"error":"unauthorized"})"),
            "the backend refused the request (HTTP 403): unauthorized");
  EXPECT_EQ(RefusalText(502, "<html>bad gateway</html>"),
            "the backend refused the request (HTTP 502)");
  std::string text =
      RefusalText(500, R"({"error":"line\r\nX-Injected: 1)" + std::string(200, 'z') + "\"}");
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_LT(text.size(), 140u);
}

TEST(ParseRestSession, TheSignInIsTheAnonymousSignUpAndItsAnswerMustCarryIdAndToken) {
  EXPECT_EQ(SignInUrl(Loopback()), "http://127.0.0.1:1337/parse/users");
  // An id with quotes stays one text value.
  EXPECT_EQ(json::parse(SignInBody(R"(a"},"password":"x)")),
            json({{"authData", {{"anonymous", {{"id", R"(a"},"password":"x)"}}}}}}));
  struct Case {
    const char* body;
    const char* user;  // nullptr: refused
  };
  const Case cases[] = {
      {R"({"objectId":"U1x","sessionToken":"r:0a1b","username":"z"})", "U1x"},
      {R"({"objectId":"U1x"})", nullptr},
      {R"({"objectId":"U1x","sessionToken":""})", nullptr},
      {R"({"objectId":"U1x","sessionToken":"r:a b"})", nullptr},
      {R"({"objectId":"U1x","sessionToken":"r:a\r\nX-Other: 1"})", nullptr},
      {R"({"objectId":"../U","sessionToken":"r:ab"})", nullptr},
      {R"({"objectId":"U1x","sessionToken":7})", nullptr},
      {"[]", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    auto answer = ReadSignInAnswer(c.body);
    if (c.user == nullptr) {
      EXPECT_TRUE(std::holds_alternative<Failure>(answer));
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<DataStoreSession>(answer));
    EXPECT_EQ(std::get<DataStoreSession>(answer).userObjectId, c.user);
    EXPECT_EQ(std::get<DataStoreSession>(answer).token, "r:0a1b");
  }
}

TEST(ParseRestSession, TheSessionGoesInAHeaderOnlyWhenThereIsOne) {
  const auto without = Headers("app", "key", "");
  const auto with = Headers("app", "key", "r:abc");
  EXPECT_EQ(with.size(), without.size() + 1);
  EXPECT_EQ(with.back(), "X-Parse-Session-Token: r:abc");
  for (const std::string& header : without)
    EXPECT_EQ(header.find("Session"), std::string::npos) << header;
}

TEST(ParseRestSession, ANewOwnedObjectIsCreatedReadableAndWritableByItsOwnerAlone) {
  DataStoreObject object{"StageClear", "", {{"UserId", "1a2b3c4d"}}, "U1x"};
  EXPECT_EQ(json::parse(SaveBody(object)),
            json::parse(R"({"UserId":"1a2b3c4d","ACL":{"U1x":{"read":true,"write":true}}})"));
  object.objectId = "Ab12";
  EXPECT_EQ(json::parse(SaveBody(object)), json({{"UserId", "1a2b3c4d"}}));
}

TEST(ParseRestSession, AQueryResultHasAnOwnerOnlyWhenItsAclNamesOneUserForBoth) {
  struct Case {
    const char* acl;
    const char* owner;
  };
  const Case cases[] = {
      {R"({"U1x":{"read":true,"write":true}})", "U1x"},
      {R"({"*":{"read":true,"write":true}})", ""},
      {R"({"U1x":{"read":true}})", ""},
      {R"({"U1x":{"read":true,"write":true},"U2":{"read":true}})", ""},
      {R"({"role:x":{"read":true,"write":true}})", ""},
      {R"({})", ""},
      {R"("U1x")", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.acl);
    const std::string body =
        std::string(R"({"results":[{"objectId":"A1","UserId":"u","ACL":)") + c.acl + "}]}";
    auto answer = ReadQueryAnswer("StageClear", body);
    ASSERT_TRUE(std::holds_alternative<std::vector<DataStoreObject>>(answer));
    EXPECT_EQ(std::get<std::vector<DataStoreObject>>(answer).at(0).owner, c.owner);
  }
}

TEST(ParseRestSession, OnlyTheInvalidSessionCodeAsksForANewSignIn) {
  EXPECT_TRUE(Refusal(400, R"({"code":209,"error":"Invalid session token"})").sessionInvalid);
  EXPECT_FALSE(Refusal(400, R"({"code":142,"error":"Stage is not a list"})").sessionInvalid);
  EXPECT_FALSE(Refusal(404, R"({"code":101,"error":"Permission denied"})").sessionInvalid);
  EXPECT_FALSE(Refusal(400, R"({"code":"209"})").sessionInvalid);
  EXPECT_FALSE(Refusal(502, "<html>").sessionInvalid);
  EXPECT_NE(Refusal(400, R"({"code":209,"error":"Invalid session token"})").reason.find("HTTP 400"),
            std::string::npos);
}

TEST(ParseRestRetry, ARequestIdGoesInAHeaderOnlyWhenThereIsOneAndIsFreshEachTime) {
  const auto without = Headers("app", "key", "r:abc");
  const std::string id = NewRequestId();
  const auto with = Headers("app", "key", "r:abc", id);
  EXPECT_EQ(with.size(), without.size() + 1);
  EXPECT_EQ(with.back(), "X-Parse-Request-Id: " + id);
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  EXPECT_NE(NewRequestId(), id);
}

TEST(ParseRestRetry, OnlyTheDuplicateRequestCodeMeansAnEarlierTryMayHaveLanded) {
  EXPECT_TRUE(IsDuplicateRequest(R"({"code":159,"error":"Duplicate request"})"));
  EXPECT_FALSE(IsDuplicateRequest(R"({"code":209,"error":"Invalid session token"})"));
  EXPECT_FALSE(IsDuplicateRequest(R"({"code":"159"})"));
  EXPECT_FALSE(IsDuplicateRequest("<html>159</html>"));
}

TEST(ParseRestRetry, ALookupAsksForTheObjectByEveryOneOfItsFields) {
  DataStoreObject object{
      "StageClear", "", {{"UserId", "1a2b3c4d"}, {"Stage", R"(MC0","x":{)"}}, "U1"};
  const std::string prefix = "http://127.0.0.1:1337/parse/classes/StageClear?where=";
  const std::string suffix = "&order=createdAt&limit=1";
  std::string url = LookupUrl(Loopback(), object);
  ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
  ASSERT_EQ(url.substr(url.size() - suffix.size()), suffix);
  json where =
      json::parse(Unescape(url.substr(prefix.size(), url.size() - prefix.size() - suffix.size())));
  EXPECT_EQ(where, json({{"UserId", "1a2b3c4d"}, {"Stage", R"(MC0","x":{)"}}));
  object.fields["bad name"] = "x";
  EXPECT_EQ(LookupUrl(Loopback(), object), "");
}

}  // namespace
}  // namespace pairpath::services::parse_rest
