/*
 * Builds the addresses, headers and JSON bodies of the backend's REST protocol and reads its
 * answers, without doing any network work. Names and ids are checked before they enter an address;
 * a builder that meets a bad one returns an empty string, which the caller must treat as a
 * refusal. Readers parse the body and check the type of each value before using it, and return a
 * Failure with a reason when something does not fit. The same id and token rules apply to what is
 * sent and to what is received.
 */
#include "services/parse_rest_protocol.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

namespace pairpath::services::parse_rest {

namespace {

using nlohmann::json;

// Plain ASCII ranges, because std::isalnum depends on the locale and is undefined for negative
// char values.
bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// One to 64 characters, a letter first, then letters, digits or underscores. Class names go into
// the path unescaped, so this rule is what keeps a slash or question mark out of it.
bool IsName(std::string_view name) {
  if (name.empty() || name.size() > 64 ||
      !((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
    return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return IsAlnum(c) || c == '_'; });
}

// Percent-encodes everything but the unreserved characters of an address.
std::string Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  // The worst case, with every byte becoming three characters.
  escaped.reserve(text.size() * 3);
  for (char c : text) {
    if (IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      escaped += c;
    } else {
      // Where char is signed, a byte such as 0xC3 is negative and would give a bad index. As
      // unsigned it splits into 12 and 3, which gives "%C3".
      const auto byte = static_cast<unsigned char>(c);
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xF];
    }
  }
  return escaped;
}

std::string Dump(const json& value) {
  // Text that is not UTF-8 (a damaged stored value) is sent with replacement characters rather
  // than ending the program.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Turns the library's exceptions into an empty result, so a malformed body is an ordinary case for
// the readers.
std::optional<json> ParseJson(std::string_view body) {
  try {
    json value = json::parse(body);
    return value;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

// The one user an object's ACL lets read and write it, or empty.
std::string SoleOwner(const json& item) {
  // The reverse of the ACL that SaveBody writes: {"ACL":{"u1":{"read":true,"write":true}}} gives
  // "u1". Two entries, a public "*" entry, or a right that is missing or not true gives empty
  // text.
  auto acl = item.find("ACL");
  if (acl == item.end() || !acl->is_object() || acl->size() != 1)
    return {};
  const auto entry = acl->begin();
  const std::string& user = entry.key();
  const json& rights = entry.value();
  if (user == "*" || !IsObjectId(user) || !rights.is_object())
    return {};
  auto read = rights.find("read");
  auto write = rights.find("write");
  if (read == rights.end() || write == rights.end() || *read != true || *write != true)
    return {};
  return user;
}

}  // namespace

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost")
    return true;
  std::array<unsigned char, 16> address{};
  if (inet_pton(AF_INET, host.c_str(), address.data()) == 1)
    return address[0] == 127;
  // An IPv6 host stands in brackets inside an address, and inet_pton does not accept them.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    std::string inner = host.substr(1, host.size() - 2);
    if (inet_pton(AF_INET6, inner.c_str(), address.data()) == 1) {
      static constexpr std::array<unsigned char, 16> kLoopback{0, 0, 0, 0, 0, 0, 0, 0,
                                                               0, 0, 0, 0, 0, 0, 0, 1};
      return address == kLoopback;
    }
  }
  return false;
}

// The rules shared by the native and browser builds, whose parsers only supply the parts. The
// first broken rule decides the message.
std::variant<Endpoint, Failure> CheckEndpointParts(const std::optional<UrlParts>& parts) {
  if (!parts)
    return Failure{"the backend endpoint is not a valid address"};
  if (parts->scheme != "http" && parts->scheme != "https")
    return Failure{"the backend endpoint must use http or https"};
  if (parts->credentials)
    return Failure{"the backend endpoint must not hold a user name or password"};
  if (parts->query)
    return Failure{"the backend endpoint must not have a query or fragment"};
  Endpoint endpoint;
  endpoint.loopback = IsLoopbackHost(parts->host);
  // The application id, client key and session token travel in headers, and plain http would send
  // them unencrypted over a network.
  if (parts->scheme == "http" && !endpoint.loopback)
    return Failure{"plain http is only allowed to a loopback address; use https"};
  endpoint.base = parts->whole;
  while (!endpoint.base.empty() && endpoint.base.back() == '/')
    endpoint.base.pop_back();
  if (endpoint.base.empty())
    return Failure{"the backend endpoint is not a valid address"};
  return endpoint;
}

// Letters and digits only, so an id can be appended to a path without escaping.
bool IsObjectId(std::string_view id) {
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), IsAlnum);
}

bool IsClassName(std::string_view name) {
  return IsName(name);
}

// The four excluded names are fields with a meaning of their own: objects may not set them, and
// ReadQueryAnswer leaves them out of the fields it copies.
bool IsFieldName(std::string_view name) {
  return IsName(name) && name != "objectId" && name != "createdAt" && name != "updatedAt" &&
         name != "ACL";
}

// Printable ASCII and spaces. A line break would end the header early and start another. Bytes
// from 0x80 up fail whether char is signed or not. Empty text passes.
bool IsHeaderValue(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// Joins the values in as they are, so they must have passed IsHeaderValue or IsSessionToken
// before. An empty session or request id leaves its header out.
std::vector<std::string> Headers(std::string_view appId, std::string_view clientKey,
                                 std::string_view session, std::string_view requestId) {
  // "Expect:" drops the 100-continue round trip before a body.
  std::vector<std::string> headers = {"X-Parse-Application-Id: " + std::string(appId),
                                      "X-Parse-Client-Key: " + std::string(clientKey),
                                      "Content-Type: application/json", "Accept: application/json",
                                      "Expect:"};
  if (!session.empty())
    headers.push_back("X-Parse-Session-Token: " + std::string(session));
  if (!requestId.empty())
    headers.push_back("X-Parse-Request-Id: " + std::string(requestId));
  return headers;
}

std::string NewRequestId() {
  // Its own source, seeded from the system's: ids are made on any thread, and two installations
  // must never share one.
  thread_local std::mt19937_64 source{[] {
    std::random_device device;
    // Each draw gives 32 bits: the first fills the upper half of the seed, the second the lower
    // half.
    return (uint64_t{device()} << 32) ^ device();
  }()};
  // Two 64-bit numbers of 16 hex digits each, plus the closing null byte. The zero padding keeps
  // the length at 32 even for small numbers: 0x2a is written as 000000000000002a.
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(source()),
                static_cast<unsigned long long>(source()));
  return text;
}

// Stricter than IsHeaderValue: a token must not be empty, hold a space or exceed 256 characters.
bool IsSessionToken(std::string_view token) {
  return !token.empty() && token.size() <= 256 &&
         std::all_of(token.begin(), token.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

namespace {

// GET <base>/classes/<class>?where=<where>&order=createdAt<rest>, `where` written by the JSON
// library and URL-encoded.
std::string FindUrl(const Endpoint& endpoint, std::string_view className, const json& where,
                    std::string_view rest) {
  // The class name is not escaped, so callers check it first. A `where` of {"a":"b"} becomes
  // %7B%22a%22%3A%22b%22%7D.
  return endpoint.base + "/classes/" + std::string(className) + "?where=" + Escape(Dump(where)) +
         "&order=createdAt" + std::string(rest);
}

// An object's id as the backend hands it out, or nothing.
std::optional<std::string> ObjectIdOf(const json& answer) {
  auto id = answer.find("objectId");
  // The order of the tests matters: get_ref throws on a value that is not a string.
  if (id == answer.end() || !id->is_string() || !IsObjectId(id->get_ref<const std::string&>()))
    return std::nullopt;
  return id->get<std::string>();
}

}  // namespace

std::string SignInUrl(const Endpoint& endpoint) {
  return endpoint.base + "/users";
}

std::string SignInBody(std::string_view anonymousId) {
  // The library reads a list of name and value pairs as an object, so this gives
  // {"authData":{"anonymous":{"id":"..."}}}.
  json body = {{"authData", {{"anonymous", {{"id", std::string(anonymousId)}}}}}};
  return Dump(body);
}

std::variant<DataStoreSession, Failure> ReadSignInAnswer(std::string_view body) {
  std::optional<json> answer = ParseJson(body);
  if (!answer || !answer->is_object())
    return Failure{"the backend's answer is not a JSON object"};
  std::optional<std::string> id = ObjectIdOf(*answer);
  if (!id)
    return Failure{"the backend's answer has no valid objectId"};
  auto token = answer->find("sessionToken");
  if (token == answer->end() || !token->is_string() ||
      !IsSessionToken(token->get_ref<const std::string&>()))
    return Failure{"the backend's answer has no valid session token"};
  return DataStoreSession{std::move(*id), token->get<std::string>()};
}

std::string QueryUrl(const Endpoint& endpoint, std::string_view className, std::string_view field,
                     std::string_view value) {
  if (!IsClassName(className) || !IsFieldName(field))
    return {};
  json where = json::object();
  where[std::string(field)] = std::string(value);
  return FindUrl(endpoint, className, where, "");
}

// Finds an object by all its field values when its id is unknown. Ordering by createdAt with a
// limit of 1 picks the oldest match, and Create relies on this to recover an earlier try.
std::string LookupUrl(const Endpoint& endpoint, const DataStoreObject& object) {
  if (!IsClassName(object.className))
    return {};
  // Starts as an object so that no fields gives {}; a default json value would be written as null.
  json where = json::object();
  for (const auto& [name, value] : object.fields) {
    if (!IsFieldName(name))
      return {};
    where[name] = value;
  }
  return FindUrl(endpoint, object.className, where, "&limit=1");
}

std::string SaveUrl(const Endpoint& endpoint, const DataStoreObject& object) {
  if (!IsClassName(object.className))
    return {};
  // SaveBody writes field names unchecked, so this loop is what stops a reserved name such as
  // "ACL" from being sent.
  for (const auto& [name, value] : object.fields) {
    if (!IsFieldName(name))
      return {};
  }
  std::string url = endpoint.base + "/classes/" + object.className;
  // A create posts to the class itself; an update addresses the one object by its id.
  if (object.objectId.empty())
    return url;
  if (!IsObjectId(object.objectId))
    return {};
  return url + "/" + object.objectId;
}

std::string SaveBody(const DataStoreObject& object) {
  json body = json::object();
  for (const auto& [name, value] : object.fields)
    body[name] = value;
  // The ACL is sent only on a create, and gives the owner alone read and write access. An update's
  // body does not mention it.
  if (object.objectId.empty() && !object.owner.empty())
    body["ACL"] = {{object.owner, {{"read", true}, {"write", true}}}};
  return Dump(body);
}

std::variant<std::vector<DataStoreObject>, Failure> ReadQueryAnswer(std::string_view className,
                                                                    std::string_view body) {
  std::optional<json> answer = ParseJson(body);
  if (!answer || !answer->is_object())
    return Failure{"the backend's answer is not a JSON object"};
  auto results = answer->find("results");
  if (results == answer->end() || !results->is_array())
    return Failure{"the backend's answer has no list of results"};
  std::vector<DataStoreObject> found;
  // One bad item fails the whole answer, so a caller does not mistake a partial list for a
  // complete one.
  for (const json& item : *results) {
    if (!item.is_object())
      return Failure{"the backend's answer holds a result that is not an object"};
    auto id = item.find("objectId");
    if (id == item.end() || !id->is_string() || !IsObjectId(id->get_ref<const std::string&>()))
      return Failure{"the backend's answer holds a result without a valid objectId"};
    DataStoreObject object;
    object.className = std::string(className);
    object.objectId = id->get<std::string>();
    for (const auto& [name, value] : item.items()) {
      // Only text fields are kept; anything else reads as empty text.
      if (IsFieldName(name) && value.is_string())
        object.fields[name] = value.get<std::string>();
    }
    object.owner = SoleOwner(item);
    found.push_back(std::move(object));
  }
  return found;
}

std::variant<std::string, Failure> ReadCreateAnswer(std::string_view body) {
  std::optional<json> answer = ParseJson(body);
  if (!answer || !answer->is_object())
    return Failure{"the backend's answer is not a JSON object"};
  std::optional<std::string> id = ObjectIdOf(*answer);
  if (!id)
    return Failure{"the backend's answer has no valid objectId"};
  return std::move(*id);
}

std::string RefusalText(long status, std::string_view body) {
  std::string text = "the backend refused the request (HTTP " + std::to_string(status) + ")";
  std::optional<json> answer = ParseJson(body);
  if (!answer || !answer->is_object())
    return text;
  auto error = answer->find("error");
  if (error == answer->end() || !error->is_string())
    return text;
  std::string reason = error->get<std::string>();
  if (reason.size() > 80)
    reason.resize(80);
  std::replace_if(
      reason.begin(), reason.end(), [](char c) { return c < 0x20 || c >= 0x7f; }, '?');
  return text + ": " + reason;
}

namespace {

bool HasErrorCode(std::string_view body, int wanted) {
  std::optional<json> answer = ParseJson(body);
  if (!answer || !answer->is_object())
    return false;
  auto code = answer->find("code");
  // Only a JSON integer counts: a code sent as the text "209" does not match.
  return code != answer->end() && code->is_number_integer() && *code == wanted;
}

}  // namespace

bool IsInvalidSession(std::string_view body) {
  return HasErrorCode(body, 209);
}

// Decides, through IsDuplicate, whether SignIn repeats its request and whether Create looks for an
// earlier object.
bool IsDuplicateRequest(std::string_view body) {
  return HasErrorCode(body, 159);
}

// The flag comes from the error code in the body, not from the HTTP status, so a caller can tell a
// rejected session from other refusals.
DataStoreError Refusal(long status, std::string_view body) {
  return {RefusalText(status, body), IsInvalidSession(body)};
}

}  // namespace pairpath::services::parse_rest
