/*
 * Prepares and interprets the traffic with a REST backend, but sends nothing itself. CheckEndpoint
 * yields the Endpoint whose base the URL builders append to, and the readers turn an answer body
 * into objects, an id or a Failure. The URL builders answer a refused name or id with an empty
 * string, so a caller has to test the URL before using it. The libcurl functions come from
 * CurlLibrary::Get, which can return null.
 */
#include "services/parse_rest_protocol.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <memory>
#include <nlohmann/json.hpp>

#include "curl_library.h"

namespace pairpath::services::parse_rest {

namespace {

using nlohmann::json;

struct UrlDeleter {
  const CurlLibrary* lib;
  void operator()(CURLU* u) const { lib->url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// A part of a parsed address, or nothing when it is absent.
std::optional<std::string> UrlPart(const CurlLibrary& lib, CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (lib.url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr)
    return std::nullopt;
  // The text belongs to libcurl, so it is copied first and then released through the library's own
  // free.
  std::string value(text);
  lib.free(text);
  return value;
}

// Accepts the exact name localhost, an IPv4 address whose first byte is 127, and the IPv6 loopback
// in brackets, as a URL writes it. The brackets are cut off because inet_pton does not take them.
// No name is resolved, so another name for the local machine counts as remote.
bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost")
    return true;
  std::array<unsigned char, 16> address{};
  if (inet_pton(AF_INET, host.c_str(), address.data()) == 1)
    return address[0] == 127;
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

bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// An ASCII letter first, then letters, digits or underscores, 64 characters at most. QueryUrl and
// SaveUrl put class names into the path unescaped and rely on this.
bool IsName(std::string_view name) {
  if (name.empty() || name.size() > 64 ||
      !((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
    return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return IsAlnum(c) || c == '_'; });
}

std::string Escape(std::string_view text) {
  const CurlLibrary* lib = CurlLibrary::Get();
  char* escaped =
      lib ? lib->easy_escape(nullptr, text.data(), static_cast<int>(text.size())) : nullptr;
  if (escaped == nullptr)
    return {};
  std::string value(escaped);
  lib->free(escaped);
  return value;
}

std::string Dump(const json& value) {
  // Text that is not UTF-8 (a damaged stored value) is sent with replacement characters rather
  // than ending the program.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Turns a parse exception into an empty optional. Valid JSON need not be an object, so callers
// test is_object as well.
std::optional<json> ParseJson(std::string_view body) {
  try {
    json value = json::parse(body);
    return value;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::variant<Endpoint, Failure> CheckEndpoint(std::string_view url) {
  if (url.empty())
    return Failure{"no backend endpoint is set"};
  const CurlLibrary* lib = CurlLibrary::Get();
  if (lib == nullptr)
    return Failure{std::string("the backend cannot be used: ") + CurlLibrary::Why()};
  UrlHandle parsed(lib->url(), UrlDeleter{lib});
  if (!parsed ||
      lib->url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
    return Failure{"the backend endpoint is not a valid address"};
  std::string scheme = UrlPart(*lib, parsed.get(), CURLUPART_SCHEME).value_or("");
  if (scheme != "http" && scheme != "https")
    return Failure{"the backend endpoint must use http or https"};
  if (UrlPart(*lib, parsed.get(), CURLUPART_USER) ||
      UrlPart(*lib, parsed.get(), CURLUPART_PASSWORD) ||
      UrlPart(*lib, parsed.get(), CURLUPART_OPTIONS))
    return Failure{"the backend endpoint must not hold a user name or password"};
  if (UrlPart(*lib, parsed.get(), CURLUPART_QUERY) ||
      UrlPart(*lib, parsed.get(), CURLUPART_FRAGMENT))
    return Failure{"the backend endpoint must not have a query or fragment"};
  Endpoint endpoint;
  // Settled before the scheme test, which needs it: http to localhost passes, http to a remote
  // host is refused.
  endpoint.loopback = IsLoopbackHost(UrlPart(*lib, parsed.get(), CURLUPART_HOST).value_or(""));
  if (scheme == "http" && !endpoint.loopback)
    return Failure{"plain http is only allowed to a loopback address; use https"};
  // Trailing slashes go because the builders append "/classes/": a base ending in "/api//" becomes
  // one ending in "/api".
  endpoint.base = UrlPart(*lib, parsed.get(), CURLUPART_URL).value_or("");
  while (!endpoint.base.empty() && endpoint.base.back() == '/')
    endpoint.base.pop_back();
  if (endpoint.base.empty())
    return Failure{"the backend endpoint is not a valid address"};
  return endpoint;
}

bool IsObjectId(std::string_view id) {
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), IsAlnum);
}

bool IsClassName(std::string_view name) {
  return IsName(name);
}

bool IsFieldName(std::string_view name) {
  return IsName(name) && name != "objectId" && name != "createdAt" && name != "updatedAt" &&
         name != "ACL";
}

// Refuses control characters, so a line break cannot start another header, and bytes outside
// ASCII. Where char is signed, those bytes are negative and already fail the first comparison. An
// empty value passes.
bool IsHeaderValue(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// The filter is built as JSON and then percent-escaped, so quotes or ampersands in value stay part
// of the value. Field "code" with value "A" gives {"code":"A"} before escaping.
std::string QueryUrl(const Endpoint& endpoint, std::string_view className, std::string_view field,
                     std::string_view value) {
  if (!IsClassName(className) || !IsFieldName(field))
    return {};
  json where = json::object();
  where[std::string(field)] = std::string(value);
  return endpoint.base + "/classes/" + std::string(className) + "?where=" + Escape(Dump(where)) +
         "&order=createdAt";
}

// Field names are checked here although none enters the URL, because SaveBody writes them
// unchecked. Without an objectId the URL names the class, with one it names that single object.
std::string SaveUrl(const Endpoint& endpoint, const DataStoreObject& object) {
  if (!IsClassName(object.className))
    return {};
  for (const auto& [name, value] : object.fields) {
    if (!IsFieldName(name))
      return {};
  }
  std::string url = endpoint.base + "/classes/" + object.className;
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
  return Dump(body);
}

// One malformed item fails the whole answer instead of being skipped, while an empty list is a
// success with no objects. The class name is the caller's, not read from the answer.
std::variant<std::vector<DataStoreObject>, Failure> ReadQueryAnswer(std::string_view className,
                                                                    std::string_view body) {
  std::optional<json> answer = ParseJson(body);
  if (!answer || !answer->is_object())
    return Failure{"the backend's answer is not a JSON object"};
  auto results = answer->find("results");
  if (results == answer->end() || !results->is_array())
    return Failure{"the backend's answer has no list of results"};
  std::vector<DataStoreObject> found;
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
    found.push_back(std::move(object));
  }
  return found;
}

std::variant<std::string, Failure> ReadCreateAnswer(std::string_view body) {
  std::optional<json> answer = ParseJson(body);
  if (!answer || !answer->is_object())
    return Failure{"the backend's answer is not a JSON object"};
  auto id = answer->find("objectId");
  if (id == answer->end() || !id->is_string() || !IsObjectId(id->get_ref<const std::string&>()))
    return Failure{"the backend's answer has no valid objectId"};
  return id->get<std::string>();
}

// The backend's own reason is added only when the body is a JSON object with a string "error". It
// is cut to 80 bytes, and each byte outside printable ASCII becomes a question mark, so a two-byte
// UTF-8 letter shows as two.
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

}  // namespace pairpath::services::parse_rest
